// Checks a built data directory (the sorvel_data target, SORVEL_BUILD_DIR/data) against
// the formats the program reads, and its verse text against Debian's `bible` itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build has to define both directory macros as string literals. Most tests read the built
// copy, while the source directory supplies the hand-kept term list and the shipped configuration
// for comparison.
const fs::path kDataDir = fs::path(SORVEL_BUILD_DIR) / "data";
const fs::path kSourceDir = fs::path(SORVEL_SOURCE_DIR) / "data" / "files";

// The book codes in canonical order, written out here on their own so that a change in
// the builder's table shows.
const char* const kCodes[66] = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI",
    "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SON",
    "ISA", "JER", "LAM", "EZE", "DAN", "HOS", "JOE", "AMO", "OBA", "JON", "MIC",
    "NAH", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MAR", "LUK", "JOH", "ACT",
    "ROM", "1CO", "2CO", "GAL", "EPH", "PHI", "COL", "1TH", "2TH", "1TI", "2TI",
    "TIT", "PHM", "HEB", "JAM", "1PE", "2PE", "1JO", "2JO", "3JO", "JUD", "REV"};

using Ref = std::tuple<int, int, int>;  // book number, chapter, verse

// Opens in binary mode so that CR and LF reach the line checks unconverted on any platform. A file
// that cannot be opened gives an empty string, so callers that care must test for existence
// themselves.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a data file, which must end every line with CR LF and hold no other CR
// or LF; a failure names the file.
std::vector<std::string> CrLfLines(const fs::path& path) {
  std::vector<std::string> lines;
  // Not fatal: a missing file is reported here and then yields no lines, so callers that index
  // into the result need their own size check first.
  EXPECT_TRUE(fs::exists(path)) << path;
  const std::string content = ReadWhole(path);
  size_t start = 0;
  while (start < content.size()) {
    size_t cr = content.find('\r', start);
    size_t lf = content.find('\n', start);
    if (cr == std::string::npos || lf != cr + 1) {
      ADD_FAILURE() << path << ": a line without CR LF after line " << lines.size();
      break;
    }
    lines.push_back(content.substr(start, cr - start));
    start = lf + 1;
  }
  return lines;
}

// "CODE C:V" at the start of text, with the code of book; false if text has another form.
bool ParseRef(const std::string& text, int& book, int& chapter, int& verse, size_t& end) {
  // Seven characters is the shortest reference, as in "GEN 1:1": a three-letter code, a blank, and
  // one digit on each side of the colon.
  if (text.size() < 7 || text[3] != ' ') return false;
  book = 0;
  for (int b = 0; b < 66; ++b)
    if (text.compare(0, 3, kCodes[b]) == 0) book = b + 1;
  size_t colon = text.find(':', 4);
  // A colon at index 4 means there is no chapter digit between the blank and the colon.
  if (book == 0 || colon == std::string::npos || colon == 4) return false;
  size_t pos = 4;
  chapter = 0;
  for (; pos < colon; ++pos) {
    if (!isdigit(static_cast<unsigned char>(text[pos]))) return false;
    chapter = chapter * 10 + (text[pos] - '0');
  }
  verse = 0;
  // Unlike the chapter, the verse may be followed by other text: the loop stops at the first
  // non-digit and leaves the caller to judge the rest. In "JOH 3:1-21" the colon is at 5, the
  // verse is 1 and end becomes 7, the index of the hyphen.
  for (pos = colon + 1; pos < text.size() && isdigit(static_cast<unsigned char>(text[pos])); ++pos)
    verse = verse * 10 + (text[pos] - '0');
  end = pos;
  // Verse 0 also stands for a missing number, as in "GEN 10:", so both cases are refused here.
  return verse > 0 && chapter > 0;
}

// Everything read from the book files once, for all tests.
struct BookText {
  // Keeps repeats, whereas the map below folds them into one key; comparing the two sizes shows a
  // duplicated verse.
  std::vector<Ref> order;               // every verse, in file order
  std::map<Ref, std::string> text;      // verse text, continuation lines joined by a blank
  std::map<std::string, size_t> lines;  // line count per file
  bool read = false;
};

// Fills its argument instead of returning a value because the fatal ASSERT macros work only in
// functions returning void. Such a failure leaves this function at once, so the later books then
// stay unread.
void ReadBooks(BookText& b) {
  for (int n = 1; n <= 66; ++n) {
    const fs::path file = kDataDir / "kjv" / (std::string(kCodes[n - 1]) + ".txt");
    std::vector<std::string> lines = CrLfLines(file);
    b.lines[kCodes[n - 1]] = lines.size();
    // Reset for each file, so that a continuation line at the top of a book cannot be appended to
    // the last verse of the book before. Book number 0 means that no verse has been seen yet.
    Ref current{0, 0, 0};
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      EXPECT_LE(line.size(), 80u) << file << " line " << i + 1;
      EXPECT_FALSE(line.empty()) << file << " line " << i + 1;
      // The failure above does not stop the loop, and an empty line must not reach the
      // continuation branch, where substr(1) would throw.
      if (line.empty()) continue;
      if (line[0] == '\x1f') {
        int book, chapter, verse;
        size_t end;
        std::string rest = line.substr(1);
        // The marker is already cut off, so the line must start with a reference to this file's
        // own book, followed by a blank and then the text. A verse filed under another book fails
        // here even if its reference is well formed.
        ASSERT_TRUE(ParseRef(rest, book, chapter, verse, end) && book == n && end < rest.size() &&
                    rest[end] == ' ')
            << file << " line " << i + 1 << ": " << line;
        Ref r{book, chapter, verse};
        // Compares only with an earlier verse of the same book; the first verse of a book has
        // nothing to compare with. Tuples order by book, chapter, then verse, and the strict
        // comparison refuses a repeat as well as a step back.
        EXPECT_TRUE(b.order.empty() || std::get<0>(b.order.back()) != n || b.order.back() < r)
            << file << " line " << i + 1 << ": verses out of order";
        b.order.push_back(r);
        b.text[r] = rest.substr(end + 1);
        current = r;
      } else {
        EXPECT_EQ(line[0], ' ') << file << " line " << i + 1;
        ASSERT_NE(std::get<0>(current), 0) << file << ": text before the first verse";
        // The continuation line's leading blank is dropped and one blank is put back as the joint,
        // so further blanks at the wrap are kept. The exact comparison with bible's output depends
        // on this.
        b.text[current] += " " + line.substr(1);
      }
    }
  }
}

// Loads the books at the first call and hands the same object to later callers. The flag is set
// before reading, so a failed read is not repeated, and its messages appear under whichever test
// asked first.
const BookText& Books() {
  static BookText b;
  if (!b.read) {
    b.read = true;
    ReadBooks(b);
  }
  return b;
}

bool VerseExists(int book, int chapter, int verse) {
  return Books().text.count(Ref{book, chapter, verse}) > 0;
}

TEST(DataSet, BookListHasTheSixtySixBooksInOrder) {
  std::vector<std::string> lines = CrLfLines(kDataDir / "sorvel.bkl");
  // Fatal, because the loop and the fixed positions below index the list directly.
  ASSERT_EQ(lines.size(), 66u);
  for (int n = 0; n < 66; ++n) {
    EXPECT_EQ(lines[n].substr(0, 4), std::string(kCodes[n]) + " ") << lines[n];
    EXPECT_GT(lines[n].size(), 4u);
    // The 20 characters are the three-letter code, one blank and the 16 of the name.
    EXPECT_LE(lines[n].size(), 20u) << lines[n];  // a name of at most 16 characters
    EXPECT_NE(lines[n].back(), ' ') << lines[n];
  }
  // Positions count from 0 while book numbers count from 1, so index 18 is book 19.
  EXPECT_EQ(lines[18], "PSA Psalms");
  EXPECT_EQ(lines[21], "SON Song of Solomon");
  EXPECT_EQ(lines[51], "1TH 1 Thessalonians");
}

TEST(DataSet, BookFilesHoldAllVersesInShortMarkedLines) {
  const BookText& b = Books();
  EXPECT_EQ(b.order.size(), 31102u);
  EXPECT_EQ(b.text.size(), 31102u);  // no verse twice
  EXPECT_EQ(b.order.front(), (Ref{1, 1, 1}));
  EXPECT_EQ(b.order.back(), (Ref{66, 22, 21}));
  // Psalm 119 ends at verse 176, so this pair checks that lookup accepts the last verse of a
  // chapter and refuses the next number.
  EXPECT_TRUE(VerseExists(19, 119, 176));
  EXPECT_FALSE(VerseExists(19, 119, 177));
  EXPECT_EQ(b.lines.size(), 66u);
}

// The whole text against bible's own output, verse by verse in order: the words joined
// back from the wrapped lines must be bible's text exactly.
TEST(DataSet, VerseTextIsBiblesOwn) {
  FILE* pipe = popen("bible -f -l0 gen1:1-rev22:21", "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // popen succeeds once the shell has started, even if the command does not exist; that shows only
  // in the exit status read here. The output was drained to its end before, so the command is not
  // cut off while writing.
  ASSERT_EQ(pclose(pipe), 0) << "bible (Debian package bible-kjv) is needed";
  const BookText& b = Books();
  std::istringstream in(out);
  std::string line;
  size_t i = 0, differing = 0;
  while (std::getline(in, line) && i < b.order.size()) {
    // Pairs the output with the books by position, not by looking up the printed reference, so a
    // verse left out on either side shifts every pair after it.
    const Ref& r = b.order[i++];
    size_t blank = line.find(' ');
    const std::string ref = line.substr(0, blank);
    const std::string cv = std::to_string(std::get<1>(r)) + ":" + std::to_string(std::get<2>(r));
    // Compares only the tail of the printed reference, since bible's way of writing book names is
    // not under test. For chapter 1, verse 1 the last three characters must be "1:1"; the min
    // keeps a shorter reference from underflowing the start position.
    EXPECT_EQ(ref.substr(ref.size() - std::min(ref.size(), cv.size())), cv) << line;
    // The counter rises for each differing verse, but only the first five are printed, so a
    // general mismatch does not flood the log. The total is checked after the loop.
    if (b.text.at(r) != line.substr(blank + 1) && ++differing <= 5)
      ADD_FAILURE() << "verse " << kCodes[std::get<0>(r) - 1] << " " << cv << " differs:\n  "
                    << b.text.at(r) << "\n  " << line.substr(blank + 1);
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(i, 31102u);
  EXPECT_FALSE(std::getline(in, line)) << "bible has more verses: " << line;
  // Some verses that test the wrapping: the longest verse, one with a double blank and
  // one whose text ends in a blank.
  EXPECT_GE(b.lines.at("EST"), 3u);
  // Joshua 7:2 has two blanks after a full stop, which a wrapper that splits and rejoins words
  // would reduce to one.
  EXPECT_NE(b.text.at(Ref{6, 7, 2}).find(".  And"), std::string::npos);
  EXPECT_EQ(b.text.at(Ref{41, 10, 19}).back(), ' ');
}

TEST(DataSet, IndexTermsAreShortUniqueAndSorted) {
  std::vector<std::string> terms = CrLfLines(kDataDir / "sorvel.idl");
  EXPECT_GE(terms.size(), 66u);
  EXPECT_LE(terms.size(), 300u);
  // Holds the lowercased terms, so two spellings that differ only in case count as the same term.
  // It also catches repeats that are not neighbours, which the order check alone would report
  // merely as misplaced.
  std::set<std::string> lower;
  for (size_t i = 0; i < terms.size(); ++i) {
    const std::string& t = terms[i];
    EXPECT_FALSE(t.empty());
    EXPECT_LE(t.size(), 25u) << t;
    EXPECT_NE(t.front(), ' ') << t;
    EXPECT_NE(t.back(), ' ') << t;
    std::string l = t;
    for (char& c : l) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(lower.insert(l).second) << "twice: " << t;
    if (i > 0) {
      std::string prev = terms[i - 1];
      for (char& c : prev) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
      // Order is judged on the lowercased forms; comparing the raw bytes would put every capital
      // before every small letter.
      EXPECT_LT(prev, l) << "out of order: " << terms[i - 1] << " / " << t;
    }
  }
  for (const char* common : {"Faith", "Love", "Prayer", "Repentance", "Holy Spirit"})
    EXPECT_TRUE(std::find(terms.begin(), terms.end(), common) != terms.end()) << common;
}

// The terms are the hand-chosen list's, all 300 of them: teachings, practices, persons and
// places that readers look for, and none of Nave's entries that no reader looks up.
TEST(DataSet, IndexTermsAreTheChosenList) {
  std::vector<std::string> terms = CrLfLines(kDataDir / "sorvel.idl");
  EXPECT_EQ(terms.size(), 300u);
  std::istringstream list(ReadWhole(kSourceDir / "index_terms.txt"));
  std::string line;
  size_t chosen = 0;
  while (std::getline(list, line)) {
    // Empty lines and lines starting with # are not terms and do not enter the count.
    if (line.empty() || line[0] == '#') continue;
    ++chosen;
    const size_t equals = line.find(" = ");
    // The name to the right of " = " is the one looked up in the built list. A line without that
    // separator still counts as chosen but is covered only by the comparison of totals below.
    const std::string shown = equals == std::string::npos ? "" : line.substr(equals + 3);
    if (!shown.empty()) {
      EXPECT_TRUE(std::find(terms.begin(), terms.end(), shown) != terms.end()) << line;
    }
  }
  EXPECT_EQ(chosen, terms.size());
  for (const char* wanted :
       {"God",           "Jesus Christ", "Holy Spirit", "Sin",       "Salvation",    "Redemption",
        "Atonement",     "Resurrection", "Mercy",       "Creation",  "Grace of God", "Forgiveness",
        "Prayer",        "Fasting",      "Tithes",      "Sabbath",   "Marriage",     "Baptism",
        "Lord's Supper", "Abraham",      "Moses",       "David",     "Elijah",       "Peter",
        "Paul",          "Satan",        "Israel",      "Jerusalem", "Egypt"})
    EXPECT_TRUE(std::find(terms.begin(), terms.end(), wanted) != terms.end()) << wanted;
  for (const char* unwanted :
       {"Seven", "Grape", "Rising", "Contingencies", "Ablution", "Sanitation", "Meteorology",
        "Readings, Select", "Quotations and Allusions"})
    EXPECT_TRUE(std::find(terms.begin(), terms.end(), unwanted) == terms.end()) << unwanted;
}

// Each term's block as the index search finds it: the first line that begins with
// "index=" + term must be that term's own header, followed by entries "B: C: V" of
// existing verses in ascending order and an empty line.
TEST(DataSet, EveryIndexTermHasABlockOfExistingVerses) {
  std::vector<std::string> terms = CrLfLines(kDataDir / "sorvel.idl");
  std::vector<std::string> idx = CrLfLines(kDataDir / "sorvel.idx");
  size_t headers = 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; its
  // true or false adds 1 or 0. Equal totals rule out a block whose term is not in the list.
  for (const std::string& l : idx) headers += l.rfind("index=", 0) == 0;
  EXPECT_EQ(headers, terms.size());
  for (const std::string& term : terms) {
    const std::string key = "index=" + term;
    auto it = std::find_if(idx.begin(), idx.end(),
                           [&](const std::string& l) { return l.rfind(key, 0) == 0; });
    ASSERT_NE(it, idx.end()) << term;
    // The search takes the first line with the right prefix, so a longer term placed earlier would
    // hide a shorter one: "index=Sinai" also begins with "index=Sin". Full equality shows that the
    // line found is the term's own.
    EXPECT_EQ(*it, key) << "the search for " << term << " finds another block";
    Ref last{0, 0, 0};
    size_t entries = 0;
    for (++it; it != idx.end() && !it->empty(); ++it, ++entries) {
      int book = 0, chapter = 0, verse = 0;
      char tail = 0;
      // The trailing %c is there to fail: three conversions mean that nothing follows the verse,
      // whereas "1: 2: 3x" gives four.
      ASSERT_EQ(sscanf(it->c_str(), "%d: %d: %d%c", &book, &chapter, &verse, &tail), 3)
          << term << ": " << *it;
      // sscanf skips extra blanks and accepts leading zeros, so the entry is rebuilt from its
      // numbers and compared. "01: 2: 3" passes the scan but not this check.
      EXPECT_EQ(*it, std::to_string(book) + ": " + std::to_string(chapter) + ": " +
                         std::to_string(verse));
      EXPECT_TRUE(VerseExists(book, chapter, verse)) << term << ": " << *it;
      // Starting from 0, 0, 0 lets the first entry pass, and the strict comparison also refuses a
      // verse listed twice in a block.
      EXPECT_LT(last, (Ref{book, chapter, verse})) << term << ": " << *it;
      last = Ref{book, chapter, verse};
    }
    EXPECT_GT(entries, 0u) << term;
    // The loop ends at an empty line or at the end of the file; only the first closes a block
    // properly.
    EXPECT_NE(it, idx.end()) << term << ": the block has no empty line after it";
  }
}

TEST(DataSet, FaithListsHebrewsElevenAndRomansFive) {
  std::vector<std::string> idx = CrLfLines(kDataDir / "sorvel.idx");
  auto it = std::find(idx.begin(), idx.end(), "index=Faith");
  ASSERT_NE(it, idx.end());
  std::set<std::string> block;
  for (++it; it != idx.end() && !it->empty(); ++it) block.insert(*it);
  // Entries carry book numbers, not codes: 58 is HEB and 45 is ROM, counting from 1 in kCodes.
  EXPECT_TRUE(block.count("58: 11: 1")) << "Hebrews 11:1";
  EXPECT_TRUE(block.count("45: 5: 1")) << "Romans 5:1";
}

TEST(DataSet, UsersGuideIsInTheDocumentFormatAndCoversTheProgram) {
  std::vector<std::string> lines = CrLfLines(kDataDir / "sorvel.doc");
  EXPECT_GE(lines.size(), 300u);
  std::string all;
  for (size_t i = 0; i < lines.size(); ++i) {
    ASSERT_FALSE(lines[i].empty()) << "line " << i + 1 << " would vanish";
    EXPECT_EQ(lines[i][0], ' ') << "line " << i + 1;
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
    EXPECT_TRUE(lines[i].find_first_not_of(' ', 1) != std::string::npos)
        << "line " << i + 1 << " holds only blanks and would vanish";
    // Drops the required first blank and keeps a line break, so a topic below must stand whole on
    // one line to be found.
    all += lines[i].substr(1) + "\n";
  }
  for (const char* topic : {"PgUp",
                            "PgDn",
                            "Home",
                            "End",
                            "Esc",
                            "Alt-X",
                            "Enter=Load",
                            "Enter=Select",
                            "A=Add, R=Remove, W=Write, O=Options, F1=Help",
                            "Write Current Sorvel File",
                            "Last_File_Read",
                            "Last_Study_Guide",
                            "Keep_Compiled_Study_Guides",
                            "PRN",
                            "LPT1",
                            "COM1",
                            "AUX",
                            "NUL",
                            "lpr",
                            "sorvel.sgl",
                            "sorvel.idx",
                            "sorvel.idl",
                            "sorvel.bkl",
                            "sorv_s_h.txt",
                            "I_READ.DOC",
                            ".csg",
                            "JOH 3:1-21",
                            "PSA 23:1-",
                            "Ins"})
    EXPECT_NE(all.find(topic), std::string::npos) << topic;
}

// The first start shows the users' guide: its first page names the keys beyond the key
// bar, which nothing else on the screen tells of.
TEST(DataSet, UsersGuideFirstPageNamesTheKeysBeyondTheBar) {
  std::vector<std::string> lines = CrLfLines(kDataDir / "sorvel.doc");
  std::string page;
  // Takes the first 23 lines as the page and joins them with blanks, so that a phrase wrapped over
  // two lines can still be matched. Runs of blanks are then squeezed to one, since indents and
  // column gaps would also break a phrase.
  for (size_t i = 0; i < lines.size() && i < 23; ++i) page += lines[i].substr(1) + " ";
  std::string words;
  for (size_t i = 0; i < page.size(); ++i)
    if (page[i] != ' ' || (!words.empty() && words.back() != ' ')) words += page[i];
  for (const char* told : {"G goes to a verse", "F or / finds words", "B or Alt-Left goes back",
                           "Alt-Right forward", "? or H lists every key"})
    EXPECT_NE(words.find(told), std::string::npos) << told;
}

// The users' guide lists the subjects in a table of cells two or more blanks apart: it
// must name every term of the built list.
TEST(DataSet, UsersGuideListsEveryIndexTerm) {
  std::vector<std::string> terms = CrLfLines(kDataDir / "sorvel.idl");
  std::set<std::string> cells;
  for (const std::string& line : CrLfLines(kDataDir / "sorvel.doc")) {
    std::string text = line.substr(1);
    for (size_t at = 0; at < text.size();) {
      size_t from = text.find_first_not_of(' ', at);
      if (from == std::string::npos) break;
      // A cell ends at the next double blank, so a single blank stays inside a term. "Faith  Holy
      // Spirit" gives "Faith" from 0 to 5, then "Holy Spirit" from 7 to the end. With no double
      // blank left, end is npos, which takes the rest of the line and also stops the loop.
      size_t end = text.find("  ", from);
      cells.insert(text.substr(from, end == std::string::npos ? end : end - from));
      at = end;
    }
  }
  // Needs a whole cell equal to the term, so a term that merely occurs within a sentence does not
  // count.
  for (const std::string& term : terms) EXPECT_TRUE(cells.count(term)) << term;
}

TEST(DataSet, StudyGuideHelpFitsOneScreen) {
  std::vector<std::string> lines = CrLfLines(kDataDir / "sorv_s_h.txt");
  EXPECT_GE(lines.size(), 10u);
  EXPECT_LE(lines.size(), 24u);  // the rest of the 25 rows is the viewer's prompt
  for (const std::string& l : lines) EXPECT_LE(l.size(), 79u) << l;
}

TEST(DataSet, ConfigurationHasTheThreeKeysAndOpensGenesis) {
  std::vector<std::string> lines = CrLfLines(kDataDir / "sorvel.cfg");
  for (const char* key : {"LAST_FILE_READ", "LAST_STUDY_GUIDE", "KEEP_COMPILED_STUDY_GUIDES"}) {
    // Takes the line by value because it is uppercased for the comparison; keys therefore match in
    // any case, but only at the start of a line.
    auto found = std::find_if(lines.begin(), lines.end(), [&](std::string l) {
      for (char& c : l) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
      return l.rfind(key, 0) == 0;
    });
    EXPECT_NE(found, lines.end()) << key;
  }
  // The shipped file itself (the one in the directory may have been used since).
  const std::string source = ReadWhole(kSourceDir / "sorvel.cfg");
  // The line breaks on both sides make each match a whole line, so a changed value or trailing
  // text fails. They also require plain LF endings in the source file, which is why it is read
  // whole and not through CrLfLines.
  for (const char* line : {"\nLast_File_Read = KJV 1\n", "\nLast_Study_Guide = 1\n",
                           "\nKeep_Compiled_Study_Guides = YES\n"})
    EXPECT_NE(source.find(line), std::string::npos) << line;
  EXPECT_FALSE(fs::exists(kSourceDir / "I_READ.DOC"));
  EXPECT_FALSE(fs::exists(kSourceDir / "i_read.doc"));
}

TEST(DataSet, SampleGuidesNameExistingVerses) {
  std::vector<std::string> titles = CrLfLines(kDataDir / "sorvel.sgl");
  EXPECT_GE(titles.size(), 4u);
  for (size_t g = 1; g <= titles.size(); ++g) {
    EXPECT_FALSE(titles[g - 1].empty());
    EXPECT_LE(titles[g - 1].size(), 40u);
    // The title on line g belongs to the file named g.sgl, so adding or removing a title means
    // keeping the numbered files in step.
    std::vector<std::string> lines = CrLfLines(kDataDir / (std::to_string(g) + ".sgl"));
    size_t references = 0;
    for (const std::string& l : lines) {
      const std::string where = std::to_string(g) + ".sgl: " + l;
      ASSERT_FALSE(l.empty()) << where;
      EXPECT_NE(l[0], ' ') << where;
      EXPECT_NE(l[0], ';') << where;
      if (l[0] == '[') {
        EXPECT_EQ(l.back(), ']') << where;
        // More than two characters means that there is something between the brackets.
        EXPECT_GT(l.size(), 2u) << where;
        continue;
      }
      ++references;
      int book, chapter, verse;
      size_t end;
      ASSERT_TRUE(ParseRef(l, book, chapter, verse, end)) << where;
      EXPECT_TRUE(VerseExists(book, chapter, verse)) << where;
      // A reference takes one of three forms: a single verse ends here, "PSA 23:1-" runs to the
      // end of the chapter, and "JOH 3:1-21" names its last verse, which must exist in the same
      // chapter and come after the first.
      if (end == l.size()) continue;
      ASSERT_EQ(l[end], '-') << where;
      const std::string last = l.substr(end + 1);
      if (last.empty()) continue;  // to the end of the chapter
      // Ensures that stoi gets digits alone; it would otherwise accept "21x" as 21 and throw on
      // text without a leading number.
      ASSERT_EQ(last.find_first_not_of("0123456789"), std::string::npos) << where;
      const int lastVerse = std::stoi(last);
      EXPECT_GT(lastVerse, verse) << where;
      EXPECT_TRUE(VerseExists(book, chapter, lastVerse)) << where;
    }
    // A guide made up of bracketed lines alone would pass the loop, so at least one reference is
    // required.
    EXPECT_GT(references, 0u) << g;
  }
}

}  // namespace
