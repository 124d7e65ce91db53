// The 66 books as the data builder knows them: Sorvel's three-letter file code, the name a
// reader knows the book by, and the book name that Nave's OSIS references use. The table's
// order is the canonical order of the KJV, so a book's number is its place in the table.
#pragma once

#include <string>
#include <string_view>

constexpr int kBooks = 66;

struct BookInfo {
  const char* code;  // three characters, the name of kjv/CODE.txt
  const char* name;  // at most 16 characters, shown in the book picker
  const char* osis;  // OSIS book name in Nave's references
};

// Book n (1 to 66).
const BookInfo& Book(int number);

// The number of the book with this code or OSIS name, 0 when there is none.
int BookNumberFromCode(std::string_view code);
int BookNumberFromOsis(std::string_view osis);

// One line of "sorvel.bkl" without its line end: code, one blank, name.
std::string BookListLine(int number);
