// The references the commentaries make, read into verse spans. Matthew Henry and the
// Treasury of David write OSIS references ("1John.5.20", "Ps.119.1-Ps.119.8"); Scofield's
// notes write short forms of their own, several to an attribute:
//   "mt 19:4-6", "ge 1:5 ge 1:14" (two references), "ge 1:31-ge 2:3" (across chapters),
//   "Rev 4:1 11:1" (the second taking the book of the first), "ge 1" (a chapter) and
//   "Scofield:Ge 1:26" (the Scofield note on that verse, which is read as the verse).
// The book abbreviations are read as the program's reference reader reads them, but for
// one: Scofield's "jud" is Judges (his Jude is "jude"), where the reader takes "jud",
// the book list's code of Jude, for Jude.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/builder/verse_spans.h"

struct ScofieldPart {
  std::string text;               // the part as written, "ge 1:5"
  std::optional<VerseSpan> span;  // the existing verses it names; nothing when none
};

// The parts of a Scofield reference attribute, in order.
std::vector<ScofieldPart> ScofieldParts(std::string_view osisRef, const VerseOrder& order);

// The book a Scofield abbreviation names, 0 when none.
int ScofieldBook(std::string_view abbreviation);
