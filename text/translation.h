// The translations whose books Sorvel reads, and the one function that names a book's
// file. A translation is a directory of book files below the working directory, one
// file per book in the book-file form ("kjv\GEN.txt"), and it is named by its id
// wherever one is chosen or recorded. A translation more is a row in kTranslations.
#pragma once

#include <string>
#include <string_view>

struct Translation {
  std::string_view id;         // "KJV": how the configuration and the user name it
  std::string_view directory;  // where its book files are, below the working directory
};

// Every translation of the data set; the first is the one a document is in unless it
// says otherwise. Header-only, so that the launcher knows the book directories too.
inline constexpr Translation kTranslations[] = {
    {"KJV", "kjv"},
};

const Translation& DefaultTranslation();

// The translation of an id, without regard to case; nullptr for an id of none.
const Translation* FindTranslation(std::string_view id);

// The file of a book in a translation, as a DOS name: the directory, a backslash, the
// book's code and ".txt" ("kjv\JOH.txt"). The code is used as it is given, so a study
// guide line may name any file of the directory by its first three characters.
std::string BookFileName(const Translation& translation, std::string_view code);

// The file of book 1..66 by its code in the book list (BookTable); empty for a book that
// has no code there (a number outside the table, or a book list cut short), so that no
// one opens whatever "kjv\.txt" might be.
std::string BookFileName(const Translation& translation, int book);
