// Arbitrary text as a Bible reference: the reader must refuse it or give a reference that
// makes sense, the same one whatever the case of the letters, and one that reads back
// unchanged from the form the book files write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "text/reference.h"

namespace {

bool Same(const BibleRef& a, const BibleRef& b) {
  return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse &&
         a.lastVerse == b.lastVerse;
}

}  // namespace

int fuzz::FuzzReference(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  BibleRef ref{0, 0, 0, 0};
  if (!ParseReference(text, ref)) return 0;
  if (ref.book < 1 || ref.book > 66) fuzz::Fail("a book outside 1..66");
  if (ref.chapter < 0 || ref.verse < 0 || ref.lastVerse < 0) fuzz::Fail("a negative number");
  if (ref.chapter == 0 && ref.verse != 0) fuzz::Fail("a verse without a chapter");
  if (ref.verse == 0 && ref.lastVerse != 0) fuzz::Fail("a last verse without a verse");
  if (ref.lastVerse != 0 && ref.lastVerse <= ref.verse) fuzz::Fail("a range that runs back");

  std::string upper = text;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  BibleRef again{0, 0, 0, 0};
  if (!ParseReference(upper, again) || !Same(ref, again))
    fuzz::Fail("upper case read another reference");

  BibleRef back{0, 0, 0, 0};
  if (!ParseReference(CanonicalReference(ref), back) || !Same(ref, back))
    fuzz::Fail("the book files' form read back as another reference: " + CanonicalReference(ref));
  return 0;
}
