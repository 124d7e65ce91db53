// The fixed book table of the data set. The codes are unique and each names one book;
// Sorvel's study guides and index are keyed on them, so they must never change.
#include "data/builder/books.h"

namespace {

// A book's number is its index here plus one: GEN is 1, MAT is 40 and REV is 66. Moving a row
// renumbers the books after it. A missing row would still compile but leave null pointers at the
// end, which the lookups below would then compare against.
const BookInfo kBookTable[kBooks] = {
    {"GEN", "Genesis", "Gen"},
    {"EXO", "Exodus", "Exod"},
    {"LEV", "Leviticus", "Lev"},
    {"NUM", "Numbers", "Num"},
    {"DEU", "Deuteronomy", "Deut"},
    {"JOS", "Joshua", "Josh"},
    {"JDG", "Judges", "Judg"},
    {"RUT", "Ruth", "Ruth"},
    {"1SA", "1 Samuel", "1Sam"},
    {"2SA", "2 Samuel", "2Sam"},
    {"1KI", "1 Kings", "1Kgs"},
    {"2KI", "2 Kings", "2Kgs"},
    {"1CH", "1 Chronicles", "1Chr"},
    {"2CH", "2 Chronicles", "2Chr"},
    {"EZR", "Ezra", "Ezra"},
    {"NEH", "Nehemiah", "Neh"},
    {"EST", "Esther", "Esth"},
    {"JOB", "Job", "Job"},
    {"PSA", "Psalms", "Ps"},
    {"PRO", "Proverbs", "Prov"},
    {"ECC", "Ecclesiastes", "Eccl"},
    {"SON", "Song of Solomon", "Song"},
    {"ISA", "Isaiah", "Isa"},
    {"JER", "Jeremiah", "Jer"},
    {"LAM", "Lamentations", "Lam"},
    {"EZE", "Ezekiel", "Ezek"},
    {"DAN", "Daniel", "Dan"},
    {"HOS", "Hosea", "Hos"},
    {"JOE", "Joel", "Joel"},
    {"AMO", "Amos", "Amos"},
    {"OBA", "Obadiah", "Obad"},
    {"JON", "Jonah", "Jonah"},
    {"MIC", "Micah", "Mic"},
    {"NAH", "Nahum", "Nah"},
    {"HAB", "Habakkuk", "Hab"},
    {"ZEP", "Zephaniah", "Zeph"},
    {"HAG", "Haggai", "Hag"},
    {"ZEC", "Zechariah", "Zech"},
    {"MAL", "Malachi", "Mal"},
    {"MAT", "Matthew", "Matt"},
    {"MAR", "Mark", "Mark"},
    {"LUK", "Luke", "Luke"},
    {"JOH", "John", "John"},
    {"ACT", "Acts", "Acts"},
    {"ROM", "Romans", "Rom"},
    {"1CO", "1 Corinthians", "1Cor"},
    {"2CO", "2 Corinthians", "2Cor"},
    {"GAL", "Galatians", "Gal"},
    {"EPH", "Ephesians", "Eph"},
    {"PHI", "Philippians", "Phil"},
    {"COL", "Colossians", "Col"},
    {"1TH", "1 Thessalonians", "1Thess"},
    {"2TH", "2 Thessalonians", "2Thess"},
    {"1TI", "1 Timothy", "1Tim"},
    {"2TI", "2 Timothy", "2Tim"},
    {"TIT", "Titus", "Titus"},
    {"PHM", "Philemon", "Phlm"},
    {"HEB", "Hebrews", "Heb"},
    {"JAM", "James", "Jas"},
    {"1PE", "1 Peter", "1Pet"},
    {"2PE", "2 Peter", "2Pet"},
    {"1JO", "1 John", "1John"},
    {"2JO", "2 John", "2John"},
    {"3JO", "3 John", "3John"},
    {"JUD", "Jude", "Jude"},
    {"REV", "Revelation", "Rev"},
};

}  // namespace

// The number is not checked, so it must be 1 to 66. A caller passing on a lookup's result has to
// rule out 0 first, as that would index before the table. The reference stays valid for the whole
// run.
const BookInfo& Book(int number) {
  return kBookTable[number - 1];
}

// Compares the whole code with case, so "PSA" gives 19 but "psa" or "PS" gives 0. The + 1 turns
// the index into a book number and keeps 0 free for no match.
int BookNumberFromCode(std::string_view code) {
  for (int i = 0; i < kBooks; ++i)
    if (code == kBookTable[i].code) return i + 1;
  return 0;
}

// Only the OSIS column is searched: "Ps" gives 19, while "Psalms" and "PSA" give 0. The match must
// be exact, which keeps "Judg" (7) apart from "Jude" (65).
int BookNumberFromOsis(std::string_view osis) {
  for (int i = 0; i < kBooks; ++i)
    if (osis == kBookTable[i].osis) return i + 1;
  return 0;
}

std::string BookListLine(int number) {
  const BookInfo& b = Book(number);
  // The code becomes a std::string first because two char pointers cannot be added. Book 9 gives
  // "1SA 1 Samuel".
  return std::string(b.code) + " " + b.name;
}
