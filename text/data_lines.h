// What the data set's line files share (the verse maps, the word tags, the lexicon): their
// lines one at a time (a CR LF or LF ends a line), a line's blank-separated fields, and
// the verse in front of a line, a book list code and chapter:verse ("JOH 3:16").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/reference.h"

class DataLines {
 public:
  explicit DataLines(std::string_view text, size_t from = 0) : text_(text), pos_(from) {}
  // The next line, without its line end; false at the end of the text.
  bool Next(std::string_view& line);
  // The number of the line Next gave last, counting from the first line read.
  int Number() const { return number_; }
  // "line N: " + what, for the line Next gave last.
  std::string Error(std::string_view what) const;

 private:
  std::string_view text_;
  size_t pos_;
  int number_ = 0;
};

// The fields of a line, the runs of characters between blanks.
std::vector<std::string_view> LineFields(std::string_view line);

// "C:V" at the start of text, chapter and verse 1 to 9999; where it ends in end. False
// for anything else in front.
bool ReadChapterVerse(std::string_view text, int& chapter, int& verse, size_t& end);

// The verse of two fields, a book list code and "C:V" with nothing after it; false when
// the code is none of the 66 or the place malformed.
bool ReadVersePlace(std::string_view code, std::string_view place, VersePlace& out);

// "CODE C:V".
std::string VersePlaceText(const VersePlace& place);
