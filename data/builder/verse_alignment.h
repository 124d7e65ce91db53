// Which of a translation's text stands for each verse of the KJV. The translations'
// modules are keyed in the KJV's scheme, but their text does not always stand under the
// KJV's number: a chapter that begins a verse earlier shifts every verse after it by one
// (the Reina-Valera's Jonah 1:17 is under 2:1), the verses that no longer fit the chapter
// are run together under its last key, a verse the translation leaves out has an empty
// key, a doxology stands in another chapter (the World English Bible's Romans 16:25-27,
// at 14:23), two verses come in the other order. So the text is matched by content, with
// the KJV edition that has Strong's numbers (engKJV2006eb) on the KJV's side: two pieces
// of text are alike by the Strong's numbers they share (both modules carry them), or by
// their words where both are English.
//
// The matching: each key's text is cut into pieces at the ends of sentences and clauses
// (after . ; : ? ! and any closing quote). A verse whose own key's text is more like it
// than the neighbours' keys are, and than any part of its key's text, is taken as it
// stands. Around the others a search pairs runs of KJV verses with runs of pieces, in
// order, for the best likeness overall: a verse may take a key's text whole, part of it,
// nothing (not in the translation), or share one piece of text with the verses before it
// (verses the translation runs together); cutting a key's text and running verses
// together cost a little each, so they are done only where the likeness gains by it.
// Text left over by that search goes to a run of KJV verses that got nothing, when it
// is like them (a passage that stands elsewhere), and otherwise stays with its key's
// verse, so no text is lost. Last, two neighbouring verses trade texts when each is
// clearly more like the other's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/builder/bible_module.h"
#include "data/builder/kjv_text.h"

// What texts are compared by: their Strong's numbers and their words, each a sorted list
// of keys in which a number or word stands as often as it occurs.
struct TextFeatures {
  std::vector<uint32_t> numbers;
  std::vector<uint32_t> words;
};

// One numbering of the words of all the texts compared.
class WordKeys {
 public:
  // The words of text (runs of letters, ASCII ones in lower case; bytes of other UTF-8
  // characters count as letters), as keys, in order.
  std::vector<uint32_t> Keys(std::string_view text);

 private:
  std::unordered_map<std::string, uint32_t> keys_;
};

// The features of plain.text[begin, end): its words and the numbers of the <w> spans
// that start there.
TextFeatures Features(const OsisPlain& plain, size_t begin, size_t end, WordKeys& words);

// What two texts are compared by: their Strong's numbers, or their words (where both are
// in one language).
enum class Measure { kNumbers, kWords };

// 0 to 1: the Dice coefficient of the two texts' numbers or words (twice the items they
// share over the items of both); 0 when either has none.
double Likeness(const TextFeatures& a, const TextFeatures& b, Measure measure);

struct KjvVerse {
  VerseId id;
  TextFeatures features;
};

// A piece of the translation: a key's whole text (part 0) or one of the parts the
// alignment cut it into (1, 2, ... in the order of the text).
struct SourcePart {
  VerseId key;
  int part = 0;
  auto operator<=>(const SourcePart&) const = default;
};

enum class SourceKind {
  kSame,          // the translation's text under the same key, whole
  kOther,         // other text: another key's, part of one, or several
  kMissing,       // the translation has nothing for this verse
  kWithPrevious,  // its text stands in the verse before, run together with it
};

struct VerseSource {
  SourceKind kind = SourceKind::kMissing;
  std::vector<SourcePart> parts;  // kSame and kOther: what stands for the verse, in order
  std::string text;               // that text (empty for kMissing and kWithPrevious)
  double likeness = 0;            // of the text (with the verses run into it) to the verse
};

struct Alignment {
  Measure measure = Measure::kNumbers;  // the one that likens the keys' own texts best
  std::vector<VerseSource> sources;     // one per KJV verse
};

// For each of kjv's verses (in order, book by book), the translation's text that stands
// for it. The translation's verses are its module's (BibleVerses, with the <w> spans);
// a key the KJV lacks must hold no text (ModuleError otherwise, naming it and module).
// The texts are compared by the measure under which the verses are, on the whole, most
// like their own keys' texts: the Strong's numbers for a translation in another
// language, the words for one in English whose numbers are placed less well.
Alignment AlignTranslation(const std::vector<KjvVerse>& kjv,
                           const std::vector<ModuleVerse>& translation, WordKeys& words,
                           const std::string& module);
