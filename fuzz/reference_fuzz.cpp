// Arbitrary text as a Bible reference and as a list of them: the readers must refuse it
// or give references that make sense (books of the Bible, runs that do not go
// backwards), the same whatever the case of the letters, and a reference that reads back
// unchanged from the form the book files write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/targets.h"
#include "text/reference.h"

namespace {

// The last verse counts too, so a range and its first verse alone are different references.
bool Same(const BibleRef& a, const BibleRef& b) {
  return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse &&
         a.lastVerse == b.lastVerse;
}

bool SamePlace(const VersePlace& a, const VersePlace& b) {
  return a.book == b.book && a.chapter == b.chapter && a.verse == b.verse;
}

// Only the ASCII letters a to z change. Every other byte stays as it is, whatever the locale, and
// the length is kept.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Text that is refused passes at once; the rules below bind only a list that was accepted.
void CheckList(const std::string& text) {
  std::vector<ReferenceSpan> spans;
  if (!ParseReferenceList(text, spans)) return;
  if (spans.empty()) fuzz::Fail("a list of no references");
  for (const ReferenceSpan& s : spans) {
    for (const VersePlace& p : {s.first, s.last}) {
      if (p.book < 1 || p.book > 66) fuzz::Fail("a book outside 1..66");
      if (p.chapter < 0 || p.verse < 0) fuzz::Fail("a negative number");
      // Chapter 0 may stand only with verse 0, so 0:0 passes and 0:5 fails.
      if (p.chapter == 0 && p.verse != 0) fuzz::Fail("a verse without a chapter");
    }
    if (!SpanHolds(s, s.first)) fuzz::Fail("a run that does not hold its own start");
    std::vector<ReferenceSpan> back;
    // Each run is written and read back alone, so its text must name the book and chapter without
    // help from the runs before it, and must give exactly one run.
    if (!ParseReferenceList(DisplaySpan(s), back) || back.size() != 1 ||
        !SamePlace(back[0].first, s.first) || !SamePlace(back[0].last, s.last))
      fuzz::Fail("the run written with its name read back as another: " + DisplaySpan(s));
  }
  std::vector<ReferenceSpan> again;
  // The counts are compared first because the loop below uses one index for both lists.
  if (!ParseReferenceList(Upper(text), again) || again.size() != spans.size())
    fuzz::Fail("upper case read another list");
  for (size_t i = 0; i < spans.size(); ++i)
    if (!SamePlace(spans[i].first, again[i].first) || !SamePlace(spans[i].last, again[i].last))
      fuzz::Fail("upper case read another run");
}

}  // namespace

int fuzz::FuzzReference(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // This comes before the single reference is read, since text refused there returns early and may
  // still be a valid list.
  CheckList(text);
  BibleRef ref{0, 0, 0, 0};
  if (!ParseReference(text, ref)) return 0;
  if (ref.book < 1 || ref.book > 66) fuzz::Fail("a book outside 1..66");
  if (ref.chapter < 0 || ref.verse < 0 || ref.lastVerse < 0) fuzz::Fail("a negative number");
  if (ref.chapter == 0 && ref.verse != 0) fuzz::Fail("a verse without a chapter");
  if (ref.verse == 0 && ref.lastVerse != 0) fuzz::Fail("a last verse without a verse");
  // A last verse of 0 means no range. Otherwise it must lie beyond the first: verses 5 to 6 pass,
  // 5 to 5 fails.
  if (ref.lastVerse != 0 && ref.lastVerse <= ref.verse) fuzz::Fail("a range that runs back");

  BibleRef again{0, 0, 0, 0};
  if (!ParseReference(Upper(text), again) || !Same(ref, again))
    fuzz::Fail("upper case read another reference");

  BibleRef back{0, 0, 0, 0};
  if (!ParseReference(CanonicalReference(ref), back) || !Same(ref, back))
    fuzz::Fail("the book files' form read back as another reference: " + CanonicalReference(ref));
  return 0;
}
