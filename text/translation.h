// The translations whose books Sorvel reads, and the one function that names a book's
// file. A translation is a directory of book files below the working directory, one
// file per book in the book-file form ("kjv\GEN.txt"), and it is named by its id
// wherever one is chosen or recorded. A translation more is a row in kTranslations
// (and the data builder's files for it).
#pragma once

#include <string>
#include <string_view>

struct Translation {
  std::string_view id;         // "KJV": how the configuration and the user name it
  std::string_view directory;  // where its book files are, below the working directory
  std::string_view name;       // its full name, for the manual and the help
  std::string_view wordIndex;  // the word index of its books that `make data` writes
  // What a guide compiled in it adds to the guide's number: guide 3 compiles into
  // "3" + tag + ".csg", so a guide compiled in one translation is never shown for
  // another. The KJV's compiled guides keep the old reader's names ("3.csg").
  std::string_view guideTag;
  // Its files are UTF-8, which the text layer reads into the screen's code page (the
  // KJV's files are the code page's bytes already and are read as they are).
  bool utf8;
};

// Every translation of the data set, in the order that T in the pager steps through;
// the first is the one a document is in unless it says otherwise. Header-only, so that
// the launcher knows the book directories too.
inline constexpr Translation kTranslations[] = {
    {"KJV", "kjv", "King James Version", "sorvel.wdx", "", false},
    {"WEB", "web", "World English Bible", "web\\sorvel.wdx", "web", true},
    {"RV1909", "rv1909", "Reina-Valera 1909", "rv1909\\sorvel.wdx", "rv", true},
};

const Translation& DefaultTranslation();

// The translation of an id, without regard to case; nullptr for an id of none.
const Translation* FindTranslation(std::string_view id);

// The translation after this one in kTranslations, the last followed by the first.
const Translation& NextTranslation(const Translation& translation);

// The name of a view, as the top bar, the configuration and the history write it: the
// translation's id, or for the parallel view both columns' ("KJV/WEB").
std::string ViewName(const Translation& shown, const Translation* beside);
// The view that a name writes, in any letters: `beside` nullptr for a single
// translation. False for a name of no translation, or of two columns that the parallel
// view never shows (the left one not the first translation, or both the same).
bool ReadViewName(std::string_view name, const Translation*& shown, const Translation*& beside);

// The file of a book in a translation, as a DOS name: the directory, a backslash, the
// book's code and ".txt" ("kjv\JOH.txt"). The code is used as it is given, so a study
// guide line may name any file of the directory by its first three characters.
std::string BookFileName(const Translation& translation, std::string_view code);

// The file of book 1..66 by its code in the book list (BookTable); empty for a book that
// has no code there (a number outside the table, or a book list cut short), so that no
// one opens whatever "kjv\.txt" might be.
std::string BookFileName(const Translation& translation, int book);

// The translation's verse map beside its book files ("web\verses.map"; text/verse_map.h).
std::string VerseMapFileName(const Translation& translation);
