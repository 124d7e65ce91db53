// The notes data the builder makes, on small inputs of its own: verse spans and their
// written form, the related verses from Nave's topics and their files, the code page
// conversion and wrapping of the commentaries' text, Scofield's references, and the
// keying of commentary records to the verses they cover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builder/commentary.h"
#include "data/builder/commentary_text.h"
#include "data/builder/nave_index.h"
#include "data/builder/note_refs.h"
#include "data/builder/note_text.h"
#include "data/builder/related_verses.h"
#include "data/builder/verse_spans.h"

namespace {

// A small Bible: Genesis with chapters of 5, 3 and 4 verses, Exodus with 2 and 3, and
// Jude, one chapter of 4 verses.
std::vector<Verse> SmallBible() {
  // In the Bible's order the verses number 21: Genesis takes ordinals 0 to 11, Exodus 12 to 16 and
  // Jude 17 to 20. The gap between Exodus and Jude lets the tests see what happens to books
  // without a verse.
  std::vector<Verse> verses;
  auto add = [&](int book, const std::vector<int>& sizes) {
    for (size_t c = 0; c < sizes.size(); ++c)
      for (int v = 1; v <= sizes[c]; ++v)
        verses.push_back({{book, static_cast<int>(c) + 1, v}, "text"});
  };
  add(1, {5, 3, 4});
  add(2, {2, 3});
  add(65, {4});
  return verses;
}

// A bound blank marks a place where a line may not be broken. Turning it into a plain blank lets
// the expected texts be written as they read on the screen.
std::string Unbound(std::string text) {
  for (char& c : text)
    if (c == kBoundBlank) c = ' ';
  return text;
}

// The short form "GEN 2" is used when the span is exactly one whole chapter. Two whole chapters
// are still written with their verses, as GEN 1:1-2:3, and a run names the second book only where
// it differs from the first.
TEST(VerseSpans, WritesEachFormTheReferenceReaderReads) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  const struct {
    VerseSpan span;
    const char* written;
  } cases[] = {
      {{{1, 1, 3}, {1, 1, 3}}, "GEN 1:3"},
      {{{1, 1, 3}, {1, 1, 5}}, "GEN 1:3-5"},
      {{{1, 2, 1}, {1, 2, 3}}, "GEN 2"},
      {{{1, 2, 2}, {1, 2, 3}}, "GEN 2:2-3"},
      {{{1, 1, 5}, {1, 2, 2}}, "GEN 1:5-2:2"},
      {{{1, 1, 1}, {1, 2, 3}}, "GEN 1:1-2:3"},
      {{{1, 3, 4}, {2, 1, 1}}, "GEN 3:4-EXO 1:1"},
      // In a book of one chapter a number alone would be a verse.
      {{{65, 1, 1}, {65, 1, 4}}, "JUD 1:1-4"},
  };
  for (const auto& c : cases) EXPECT_EQ(SpanReference(c.span, order), c.written) << c.written;
}

// A reference to a chapter is filled out from the text, so "Gen.2-Gen.3" ends at 3:4, the last
// verse there. The end of a run may lie past its chapter and is cut back, but "Gen.2.9" alone has
// no verse to fall back on and gives nothing.
TEST(VerseSpans, ReadsOsisReferencesIntoExistingVerses) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  const struct {
    const char* osis;
    std::optional<VerseSpan> span;
  } cases[] = {
      {"Gen.1.3", VerseSpan{{1, 1, 3}, {1, 1, 3}}},
      {"Gen.1.3-Gen.1.5", VerseSpan{{1, 1, 3}, {1, 1, 5}}},
      {"Gen.2", VerseSpan{{1, 2, 1}, {1, 2, 3}}},
      {"Gen.2-Gen.3", VerseSpan{{1, 2, 1}, {1, 3, 4}}},
      {"Gen.3.3-Exod.1.2", VerseSpan{{1, 3, 3}, {2, 1, 2}}},
      // A run past a chapter's end is cut to its verses; a verse that is not there is
      // nothing, as is a book outside the 66 and a run that goes backwards.
      {"Gen.2.2-Gen.2.9", VerseSpan{{1, 2, 2}, {1, 2, 3}}},
      {"Gen.2.9", std::nullopt},
      {"Gen.9", std::nullopt},
      {"Wis.2", std::nullopt},
      {"Gen.1.5-Gen.1.3", std::nullopt},
      {"Gen.1.x", std::nullopt},
      {"Gen", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OsisVerses(c.osis, order), c.span) << c.osis;
}

// Topics are numbered from 1 after those without a verse are left out, so "Word of God" is topic 2
// although it is third in the input. The two dropped references are "Wis.2" and "Gen.9.1"; the
// second "Gen.1.3" is merged with the first and not counted as dropped.
TEST(RelatedVerses, ListsEachVerseUnderTheTopicsWhoseReferencesCoverIt) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  const std::vector<NaveTopic> topics = {
      {"LIGHT", {"Gen.1.3", "Exod.2.1-Exod.2.2", "Gen.1.3", "Gen.2"}},
      {"APOCRYPHA", {"Wis.2"}},  // no verse of the text: the topic is left out
      {"WORD OF GOD", {"Gen.1.3-Gen.1.4", "Jude.1.4", "Gen.9.1"}},
  };
  const RelatedVerses related = BuildRelatedVerses(topics, order);
  ASSERT_EQ(related.topics.size(), 2u);
  EXPECT_EQ(related.topics[0].name, "Light");
  EXPECT_EQ(related.topics[1].name, "Word of God");
  // Once each, in the Bible's order.
  EXPECT_EQ(related.topics[0].refs,
            (std::vector<VerseSpan>{
                {{1, 1, 3}, {1, 1, 3}}, {{1, 2, 1}, {1, 2, 3}}, {{2, 2, 1}, {2, 2, 2}}}));
  EXPECT_EQ(related.droppedRefs, 2);
  auto topicsOf = [&](VerseId id) {
    return related.topicsOfVerse[static_cast<size_t>(order.Ordinal(id))];
  };
  EXPECT_EQ(topicsOf({1, 1, 3}), (std::vector<int>{1, 2}));
  EXPECT_EQ(topicsOf({1, 1, 4}), (std::vector<int>{2}));
  EXPECT_EQ(topicsOf({1, 2, 2}), (std::vector<int>{1}));
  EXPECT_EQ(topicsOf({2, 2, 2}), (std::vector<int>{1}));
  EXPECT_EQ(topicsOf({65, 1, 4}), (std::vector<int>{2}));
  EXPECT_TRUE(topicsOf({1, 1, 5}).empty());
}

TEST(RelatedVerses, ChapterFilesPointAtTheTopicLines) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  const RelatedVerses related = BuildRelatedVerses(
      {{"LIGHT", {"Gen.1.3", "Gen.2"}}, {"WORD OF GOD", {"Gen.1.3-Gen.1.4", "Jude.1.4"}}}, order);
  const RelatedFiles files = RelatedFileLines(related, order);
  EXPECT_EQ(files.chapters[0], "GEN 5 3 4");
  EXPECT_EQ(files.chapters[1], "EXO 2 3");
  // A book without verses keeps its line, with the code alone, so the line of book n stays at
  // index n - 1; Jude, book 65, is at 64.
  EXPECT_EQ(files.chapters[2], "LEV");
  EXPECT_EQ(files.chapters[64], "JUD 4");
  ASSERT_EQ(files.topics.size(), 2u);
  EXPECT_EQ(files.topics[0], "1\tLight\tGEN 1:3;GEN 2");
  EXPECT_EQ(files.topics[1], "2\tWord of God\tGEN 1:3-4;JUD 1:4");
  // Every chapter has its file, in order, empty where no topic lists a verse.
  ASSERT_EQ(files.chapterFiles.size(), 6u);
  EXPECT_EQ(ChapterFileName(files.chapterFiles[0].book, files.chapterFiles[0].chapter),
            "GEN001.txt");
  EXPECT_EQ(ChapterFileName(65, 1), "JUD001.txt");
  // The first topic line has 21 characters and its CR LF two more, so the second begins at offset
  // 23. With its own length of 31, the line for GEN 1:3 reads "3 1:0:21 2:23:31".
  const size_t second = files.topics[0].size() + 2;
  const std::string one = "1:0:" + std::to_string(files.topics[0].size());
  const std::string two =
      "2:" + std::to_string(second) + ":" + std::to_string(files.topics[1].size());
  EXPECT_EQ(files.chapterFiles[0].lines,
            (std::vector<std::string>{"3 " + one + " " + two, "4 " + two}));
  // The topic refers to the chapter as a whole, so each of its three verses gets a line.
  EXPECT_EQ(files.chapterFiles[1].lines,
            (std::vector<std::string>{"1 " + one, "2 " + one, "3 " + one}));
  EXPECT_TRUE(files.chapterFiles[2].lines.empty());
  // Index 5 is JUD 1: three chapters of Genesis and two of Exodus come before it, and the books
  // without verses add no files.
  EXPECT_EQ(files.chapterFiles[5].lines, (std::vector<std::string>{"4 " + two}));
  // The offsets find the lines in the file as the builder writes it, with CR LF ends.
  std::string written;
  for (const std::string& l : files.topics) written += l + "\r\n";
  EXPECT_EQ(written.substr(second, files.topics[1].size()), files.topics[1]);
}

// Greek is written by sound. A rough breathing becomes an h before the vowel, or before the whole
// diphthong ("hai"), and after a rho ("rhema"); a capital passes to the h, as in "Helios". Accents
// and smooth breathings are dropped, and so are Hebrew points and characters of no width. What has
// no counterpart becomes one question mark and is counted, as are a byte that is not UTF-8 and a
// control character other than the tab, which becomes a blank.
TEST(NoteCp437, WritesTheScreensCodePageAndTransliteratesGreekAndHebrew) {
  const struct {
    const char* utf8;
    const char* cp437;
    int unknown;
  } cases[] = {
      {"plain text", "plain text", 0},
      {"caf\u00E9 \u00E6 \u00FC", "caf\x82 \x91 \x81", 0},
      {"a\u00A0b\u202Fc", "a b c", 0},
      {"\u201CYes,\u201D he\u2019s \u2014 here\u2026", "\"Yes,\" he's -- here...", 0},
      {"one \u2022 two", "one \xF9 two", 0},
      // C1 controls where a code page 437 byte was read as Latin-1.
      {"Thom\u0082 de Jesu", "Thom\x82 de Jesu", 0},
      {"\u1F00\u03C0\u1F79\u03BB\u03BB\u03C5\u03BC\u03B9", "apollumi", 0},
      {"\u1F14\u03C3\u03C7\u03B1\u03C4\u03BF\u03C2", "eschatos", 0},
      {"\u1F01\u03BC\u03B1\u03C1\u03C4\u03AF\u03B1", "hamartia", 0},
      {"\u03B1\u1F31", "hai", 0},
      {"\u1F29\u03BB\u03B9\u03BF\u03C2", "Helios", 0},
      {"\u1FE5\u03AE\u03BC\u03B1", "rhema", 0},
      {"\u03A7\u03C1\u03B9\u03C3\u03C4\u1F79\u03C2", "Christos", 0},
      {"\u05DE\u05B8\u05D2\u05B5\u05DF", "mgn", 0},
      {"x\u0311y\u200B\uFEFF", "xy", 0},
      {"tab\there", "tab here", 0},
      {"\u2603 snow", "? snow", 1},
      {"bad \xFF byte \x01", "bad ? byte ?", 2},
  };
  for (const auto& c : cases) {
    const Cp437Text t = NoteCp437(c.utf8);
    EXPECT_EQ(t.text, c.cp437) << c.utf8;
    EXPECT_EQ(t.unknown, c.unknown) << c.utf8;
    // No control character may reach the notes. The cast is needed because char may be signed, and
    // bytes such as 0x82 would then compare as negative.
    for (char ch : t.text) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 32 && ch != 127) << c.utf8;
  }
}

// The 70 letters and " see" make 74 characters. " JOH" would bring them to 78 and still fit in 79,
// so a plain blank would leave the book's code at the end of the line. Bound, " JOH 3:16" has to
// go as one piece, makes 83 and moves to the next line.
TEST(WrapNoteParagraph, NeverBreaksInsideABoundReference) {
  const std::string ref = std::string("JOH") + kBoundBlank + "3:16";
  const std::string text = std::string(70, 'a') + " see " + ref + " and more";
  const std::vector<std::string> lines = WrapNoteParagraph(text, 79);
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(70, 'a') + " see", "JOH 3:16 and more"}));
  // A word longer than the width takes another way through the wrapping; there too the bound
  // blanks must not be left in the lines.
  for (const std::string& l : WrapNoteParagraph(std::string(200, 'b') + " c " + ref, 79))
    EXPECT_EQ(l.find(kBoundBlank), std::string::npos);
}

// Splits one attribute into its references and keeps the words of each beside the verses it names.
// A part that names nothing stays in the list with an empty span, so the parts still match the
// text, and it does not stop the next one: in "ge 9:1 ex 1:1" the second is read. A part without a
// book borrows that of the part before, which is why "1:3" alone names nothing.
TEST(ScofieldParts, ReadsScofieldsShortForms) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  using Span = std::optional<VerseSpan>;
  const struct {
    const char* osisRef;
    std::vector<std::string> texts;
    std::vector<Span> spans;
  } cases[] = {
      {"ge 1:3", {"ge 1:3"}, {VerseSpan{{1, 1, 3}, {1, 1, 3}}}},
      {"Ge 1:3-5", {"Ge 1:3-5"}, {VerseSpan{{1, 1, 3}, {1, 1, 5}}}},
      {"ge 1:3 ge 2:1",
       {"ge 1:3", "ge 2:1"},
       {VerseSpan{{1, 1, 3}, {1, 1, 3}}, VerseSpan{{1, 2, 1}, {1, 2, 1}}}},
      {"ge 1:5-ge 2:2", {"ge 1:5-ge 2:2"}, {VerseSpan{{1, 1, 5}, {1, 2, 2}}}},
      {"ge 1:5-2:2", {"ge 1:5-2:2"}, {VerseSpan{{1, 1, 5}, {1, 2, 2}}}},
      // The second part takes the book of the first.
      {"ex 1:2 2:3",
       {"ex 1:2", "2:3"},
       {VerseSpan{{2, 1, 2}, {2, 1, 2}}, VerseSpan{{2, 2, 3}, {2, 2, 3}}}},
      {"ge 2", {"ge 2"}, {VerseSpan{{1, 2, 1}, {1, 2, 3}}}},
      {"Scofield:Ge 1:4", {"Scofield:Ge 1:4"}, {VerseSpan{{1, 1, 4}, {1, 1, 4}}}},
      {"jude 1:4", {"jude 1:4"}, {VerseSpan{{65, 1, 4}, {65, 1, 4}}}},
      // Without a book, past the text, or not a reference: a part that names nothing.
      {"1:3", {"1:3"}, {std::nullopt}},
      {"ge 9:1 ex 1:1", {"ge 9:1", "ex 1:1"}, {std::nullopt, VerseSpan{{2, 1, 1}, {2, 1, 1}}}},
      {"xyz 1:1", {"xyz 1:1"}, {std::nullopt}},
      {"ge 1:3x", {"ge 1:3x"}, {std::nullopt}},
  };
  for (const auto& c : cases) {
    const std::vector<ScofieldPart> parts = ScofieldParts(c.osisRef, order);
    std::vector<std::string> texts;
    std::vector<Span> spans;
    for (const ScofieldPart& p : parts) {
      texts.push_back(p.text);
      spans.push_back(p.span);
    }
    EXPECT_EQ(texts, c.texts) << c.osisRef;
    EXPECT_EQ(spans, c.spans) << c.osisRef;
  }
  // Scofield's "jud" is Judges; his Jude is "jude".
  EXPECT_EQ(ScofieldBook("jud"), 7);
  EXPECT_EQ(ScofieldBook("Jud"), 7);
  EXPECT_EQ(ScofieldBook("jude"), 65);
  EXPECT_EQ(ScofieldBook("1co"), 46);
  EXPECT_EQ(ScofieldBook("so"), 22);
}

// The 6 passed below is the number of verses in the Psalm. It gives "Whole Psalm" its range of 1
// to 6 and makes "Verse 7." an ordinary paragraph. Two verses joined by a comma become the range
// from the smaller to the larger, so "Verses 3, 1." gives 1 to 3.
TEST(PsalmPartLabel, ReadsTheVerseLabelsOfTheTreasury) {
  const struct {
    const char* paragraph;
    bool label;
    int first, last;
  } cases[] = {
      {"Verse 1. \"The Lord is my shepherd.\"", true, 1, 1},
      {"Verse 1 (first clause). Feedeth me", true, 1, 1},
      {"Verses 1-4. Come down to the river", true, 1, 4},
      {"Verses 5, 6. Goodness", true, 5, 6},
      {"Verses 3, 1. out of order", true, 1, 3},
      {"Ver. 2. Blessed are they", true, 2, 2},
      {"Whole Psalm. David has left", true, 1, 6},
      {"Verse 7. past the Psalm's end", false, 0, 0},
      {"Verses of comfort", false, 0, 0},
      {"The Lord is my shepherd", false, 0, 0},
      {"Verse 0.", false, 0, 0},
  };
  for (const auto& c : cases) {
    int first = 0, last = 0;
    EXPECT_EQ(PsalmPartLabel(c.paragraph, 6, first, last), c.label) << c.paragraph;
    // The two numbers mean something only when a label was found, so they are not compared for
    // other paragraphs.
    if (c.label) {
      EXPECT_EQ(first, c.first) << c.paragraph;
      EXPECT_EQ(last, c.last) << c.paragraph;
    }
  }
}

// Records of one paragraph each, the text naming the key.
NoteRecord Record(VerseId key, std::vector<NoteParagraph> paragraphs = {}) {
  // In a key, verse 0 stands for the whole chapter and chapter 0 for the whole book, so the text
  // made for {1, 0, 0} is "on 1 0:0".
  if (paragraphs.empty())
    paragraphs.push_back({"on " + std::to_string(key.book) + " " + std::to_string(key.chapter) +
                          ":" + std::to_string(key.verse)});
  return {key, std::move(paragraphs)};
}

// The first character of a key line is the mark that begins a note, 0x1E; it is cut off here so
// that the tests can compare the key by itself.
std::vector<std::string> Keys(const std::vector<Note>& notes, const VerseOrder& order) {
  std::vector<std::string> keys;
  for (const Note& n : notes) keys.push_back(Unbound(NoteKeyLine(n, order).substr(1)));
  return keys;
}

// A section ends before the next one or at the end of its chapter, whichever comes first: GEN 1:1
// reaches to verse 2 because a section begins at 3, and that one reaches to 5, the chapter's last.
// The section at EXO 1:1 stops with chapter 1 although no record follows in chapter 2. A note on a
// chapter is not shortened by a section inside it, so GEN 2 and GEN 2:2-3 both cover 2:2. The
// record at GEN 3:9 becomes a problem and no note.
TEST(KeyNotes, SectionsCoverTheVersesUpToTheNextSection) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  std::vector<std::string> problems;
  const std::vector<Note> notes =
      KeyNotes({Record({1, 0, 0}), Record({1, 1, 1}), Record({1, 1, 3}), Record({1, 2, 0}),
                Record({1, 2, 2}), Record({1, 3, 1}), Record({1, 3, 9}), Record({2, 1, 1}),
                Record({65, 1, 2})},
               NoteKeying::kSections, order, problems);
  EXPECT_EQ(Keys(notes, order),
            (std::vector<std::string>{"GEN", "GEN 1:1-2", "GEN 1:3-5", "GEN 2", "GEN 2:2-3",
                                      "GEN 3", "EXO 1", "JUD 1:2-4"}));
  EXPECT_EQ(problems, (std::vector<std::string>{"a note keyed to GEN 3:9, which the text lacks"}));
  EXPECT_TRUE(notes[0].wholeBook);
}

// Here the distance to the next record does not matter: GEN 1:2 covers one verse, where a section
// would have reached to 1:4. A key with verse 0 still covers its chapter.
TEST(KeyNotes, VerseNotesCoverTheirVerse) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  std::vector<std::string> problems;
  const std::vector<Note> notes =
      KeyNotes({Record({1, 1, 0}), Record({1, 1, 2}), Record({1, 1, 5}), Record({65, 1, 3})},
               NoteKeying::kVerses, order, problems);
  EXPECT_EQ(Keys(notes, order),
            (std::vector<std::string>{"GEN 1", "GEN 1:2", "GEN 1:5", "JUD 1:3"}));
  EXPECT_TRUE(problems.empty());
}

// GEN 3, with its 4 verses, plays the part of a Psalm. A heading begins a note on the whole
// chapter and gives its title to the notes after it; a verse label begins a note on its verses,
// and a paragraph without a label joins the note before it. Labels that follow each other and name
// the same verses share one note, but the same verse under another heading begins a new one, so
// 3:1 appears twice.
TEST(KeyNotes, APsalmIsSplitAtItsHeadingsAndVerseLabels) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  std::vector<std::string> problems;
  const std::vector<NoteParagraph> paragraphs = {
      {"Psalm 3 OVERVIEW", true},
      {"A song of trust."},
      {"EXPOSITION (The Reader is referred to PSA 4:1-3.)", true},
      {"Verse 1. The first."},
      {"More on the first."},
      {"Verse 2. The second."},
      {"NOTES AND SAYINGS ON ITS WORDS, WHICH ARE MANY, AS THE WRITERS OF THAT AGE WERE", true},
      {"Whole Psalm. Of it all."},
      {"Verse 1. One author."},
      {"Verse 1. Another author."},
      {"Verses 2, 3. Two verses."},
      {"Verse 9. Past the end: a paragraph like any."},
  };
  const std::vector<Note> notes =
      KeyNotes({Record({1, 3, 1}, paragraphs)}, NoteKeying::kPsalmParts, order, problems);
  std::vector<std::string> keys = Keys(notes, order);
  // The headings without their remarks, cut after a word to fit the key line.
  const std::string notes1 =
      "NOTES AND SAYINGS ON ITS WORDS, WHICH ARE MANY, AS THE WRITERS OF THAT";
  // The key line may hold 79 characters with its mark and tab. The title ending in THAT has 70, so
  // with "GEN 3:1" the line is 1 + 7 + 1 + 70 = 79 and just fits. "GEN 3:2-3" is two longer, so
  // the title loses one more word.
  const std::string notes2 = "NOTES AND SAYINGS ON ITS WORDS, WHICH ARE MANY, AS THE WRITERS OF";
  EXPECT_EQ(keys, (std::vector<std::string>{"GEN 3\tPsalm 3 OVERVIEW", "GEN 3\tEXPOSITION",
                                            "GEN 3:1\tEXPOSITION", "GEN 3:2\tEXPOSITION",
                                            "GEN 3\t" + notes1, "GEN 3:1\t" + notes1,
                                            "GEN 3:2-3\t" + notes2}));
  for (const Note& n : notes) EXPECT_LE(NoteKeyLine(n, order).size(), 79u);
  // A fatal check, because the lines below index the notes up to 6.
  ASSERT_EQ(notes.size(), 7u);
  EXPECT_EQ(notes[2].paragraphs.size(), 2u);  // the verse's paragraph and the one after
  EXPECT_EQ(notes[4].paragraphs.size(), 2u);  // the heading and "Whole Psalm."
  EXPECT_EQ(notes[5].paragraphs.size(), 2u);  // both authors on verse 1
  EXPECT_EQ(notes[6].paragraphs.size(), 2u);
  // The sum shows that splitting neither loses a paragraph nor puts one into two notes.
  size_t total = 0;
  for (const Note& n : notes) total += n.paragraphs.size();
  EXPECT_EQ(total, paragraphs.size());
}

// The books asked for decide the files, not the notes: {1} gives one file for Genesis as a whole
// and one for each of its three chapters, four in all, and none for Exodus. Within a file the key
// line comes first and the wrapped paragraphs follow.
TEST(NoteFiles, WritesKeyLinesAndWrappedParagraphsPerChapter) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  std::vector<std::string> problems;
  const std::string ref = std::string("EXO") + kBoundBlank + "1:2";
  const std::vector<Note> notes =
      KeyNotes({Record({1, 0, 0}),
                Record({1, 1, 1}, {{"Outline", true},
                                   {"Light. (1-2)", false, true},
                                   {"Land. (3-5)", false, true},
                                   {std::string(70, 'w') + " x " + ref + " y"}}),
                Record({1, 2, 2})},
               NoteKeying::kSections, order, problems);
  const std::vector<NoteFile> files = NoteFiles(notes, order, {1});
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].name, "GEN000.txt");
  EXPECT_EQ(files[0].lines, (std::vector<std::string>{"\x1EGEN", "on 1 0:0"}));
  EXPECT_EQ(files[1].name, "GEN001.txt");
  // A blank line parts the paragraphs, but two entries marked as lines, such as the outline's,
  // stay together. The last paragraph breaks before its reference: 70 letters and " x" are 72, and
  // " EXO 1:2" would make 80, one more than fits.
  EXPECT_EQ(files[1].lines,
            (std::vector<std::string>{"\x1EGEN 1", "Outline", "", "Light. (1-2)", "Land. (3-5)", "",
                                      std::string(70, 'w') + " x", "EXO 1:2 y"}));
  EXPECT_EQ(files[2].lines, (std::vector<std::string>{"\x1EGEN 2:2-3", "on 1 2:2"}));
  EXPECT_EQ(files[3].name, "GEN003.txt");
  // A chapter without notes still gets a file, and ParseNoteFile reads an empty text as no notes
  // rather than as an error.
  EXPECT_TRUE(files[3].lines.empty());
}

// An expectation names a verse, the key of the note that should cover it and words the note should
// hold. The first note covers GEN 1:1-2 and the second 1:3-5, so GEN 1:4 is looked up under 1:3.
// The bound blank in the second note must not keep its words from matching plain ones.
TEST(CheckKnownNotes, NamesEachExpectationThatFails) {
  const std::vector<Verse> verses = SmallBible();
  const VerseOrder order(verses);
  std::vector<std::string> problems;
  const std::vector<Note> notes =
      KeyNotes({Record({1, 1, 1}, {{"In the beginning"}}),
                Record({1, 1, 3}, {{std::string("Let") + kBoundBlank + "there be light"}})},
               NoteKeying::kSections, order, problems);
  EXPECT_TRUE(CheckKnownNotes(notes, {{{1, 1, 4}, {1, 1, 3}, "Let there be light"},
                                      {{1, 1, 2}, {1, 1, 1}, "beginning"}})
                  .empty());
  // Three ways to fail share one message: the words are in another note than the one named, the
  // right note lacks them, or no note covers the verse at all.
  EXPECT_EQ(CheckKnownNotes(notes, {{{1, 1, 4}, {1, 1, 1}, "Let there be light"},
                                    {{1, 1, 3}, {1, 1, 3}, "darkness"},
                                    {{1, 2, 1}, {1, 2, 1}, "beginning"}}),
            (std::vector<std::string>{
                "the note on GEN 1:4 from GEN 1:1 does not hold \"Let there be light\"",
                "the note on GEN 1:3 from GEN 1:3 does not hold \"darkness\"",
                "the note on GEN 2:1 from GEN 2:1 does not hold \"beginning\""}));
}

}  // namespace

namespace {

// A Bible of eight books (Genesis, Judges, 1 Kings, Psalms, Isaiah, John, Romans, 1 John)
// of 150 chapters of 60 verses, for records that cite them.
std::vector<Verse> CitedBible() {
  // Chapters and verses are far more than most of these books have, so that a citation such as PSA
  // 119:1-8 or ISA 50:1 exists without real chapter sizes. The bounds matter to the cases: "ge
  // 151:1" is refused because the chapters stop at 150.
  std::vector<Verse> verses;
  for (int book : {1, 7, 11, 19, 23, 43, 45, 62})
    for (int c = 1; c <= 150; ++c)
      for (int v = 1; v <= 60; ++v) verses.push_back({{book, c, v}, "text"});
  return verses;
}

// One commentary record with its markup, the paragraphs expected from it and the counts expected
// beside them. The name becomes part of the test's name, so it has to be unique and made of
// letters and digits.
struct ParagraphCase {
  const char* name;
  ReferenceForm form;
  std::string osis;
  std::vector<std::string> paragraphs;  // "#" before a heading, "|" before a line
  // The cases fill these by position and may stop early, the rest being 0. A case that expects
  // only mended runs therefore still has to write out the zeros between, and a new count belongs
  // at the end.
  int written = 0, unread = 0, numbersAsText = 0, footnotes = 0, rows = 0, mended = 0;
};

class CommentaryParagraphsTest : public testing::TestWithParam<ParagraphCase> {};

TEST_P(CommentaryParagraphsTest, RemovesTheMarkupAndWritesReferencesInTheBookFilesForm) {
  const ParagraphCase& c = GetParam();
  const std::vector<Verse> verses = CitedBible();
  const VerseOrder order(verses);
  NoteTextCounts counts;
  std::vector<std::string> got;
  // The kind of a paragraph is put before its text as the cases write it, so one comparison checks
  // both.
  for (const NoteParagraph& p : CommentaryParagraphs(c.osis, c.form, order, counts))
    got.push_back((p.heading ? "#" : p.line ? "|" : "") + Unbound(p.text));
  EXPECT_EQ(got, c.paragraphs);
  EXPECT_EQ(counts.references.written, c.written);
  EXPECT_EQ(counts.references.unread, c.unread);
  EXPECT_EQ(counts.references.mended, c.mended);
  EXPECT_EQ(counts.references.numbersAsText, c.numbersAsText);
  EXPECT_EQ(counts.footnotes, c.footnotes);
  EXPECT_EQ(counts.tableRows, c.rows);
}

// Where a case gives counts, they follow from its text. In mhccNumbers, "51" continues a list
// after a comma and is written JOH 6:51, while "2" and "3" follow a full stop or words and stay
// numbers: two written, two kept as text. In backwardRuns, the run from Isaiah 50:1 to 3:8 is
// mended to 50:1-3, and the one from Psalm 3:12 to 3:2 to its first verse. In scofieldForms one
// attribute holds two references, so five elements give six written.
INSTANTIATE_TEST_SUITE_P(
    Records, CommentaryParagraphsTest,
    testing::Values(
        // Matthew Henry: a chapter outline in tables of one row each, then a section.
        ParagraphCase{"mhccTable",
                      ReferenceForm::kOsis,
                      "<title type=\"x-IS\">Chapter Outline</title> <div sID=\"g7\" "
                      "type=\"x-p\"/> <div eID=\"g7\" type=\"x-p\"/> <table> <row><cell>God "
                      "creates heaven and earth.</cell><cell>(1-2)</cell></row> </table> "
                      "<table> <row><cell>The creation of light.</cell><cell>(3-5)</cell>"
                      "</row> </table> <div sID=\"g8\" type=\"x-p\"/><hi type=\"bold\">Verses "
                      "1-2</hi> <div eID=\"g8\" type=\"x-p\"/> The first verse.",
                      {"#Chapter Outline", "|God creates heaven and earth.  (1-2)",
                       "|The creation of light.  (3-5)", "Verses 1-2", "The first verse."},
                      0,
                      0,
                      0,
                      0,
                      2},
        // A table of three columns with a label row and an empty cell.
        ParagraphCase{"scofieldTable",
                      ReferenceForm::kScofield,
                      "<table> <row> <cell role=\"label\">Class</cell> <cell "
                      "role=\"label\">English Form</cell> </row> <row> <cell>Primary</cell> "
                      "<cell>God</cell> <cell>Elohim (<reference osisRef=\"ge 1:1\">Genesis "
                      "1:1</reference>)</cell> </row> <row> <cell/> <cell>LORD</cell> "
                      "<cell>Jehovah</cell> </row> </table>",
                      {"|Class  English Form", "|Primary  God  Elohim (GEN 1:1)", "|LORD  Jehovah"},
                      1,
                      0,
                      0,
                      0,
                      3},
        ParagraphCase{"mhccReference",
                      ReferenceForm::kOsis,
                      "given us understanding, <reference osisRef=\"1John.5.20\">1Jo "
                      "5:20</reference>. The light; <reference osisRef=\"Ps.119.1-Ps.119.8\">"
                      "Psa 119:1-8</reference>.",
                      {"given us understanding, 1JO 5:20. The light; PSA 119:1-8."},
                      2},
        // A bare number goes on a list of verses after a comma in the same chapter; the
        // number of an author's point stays a number.
        ParagraphCase{"mhccNumbers",
                      ReferenceForm::kOsis,
                      "life, <reference osisRef=\"John.6.48\">Joh 6:48</reference>, "
                      "<reference osisRef=\"John.6.51\">51</reference>. <reference "
                      "osisRef=\"Gen.6.2\">2</reference>. There was the tree, <reference "
                      "osisRef=\"Isa.9.3\">3</reference>.",
                      {"life, JOH 6:48, JOH 6:51. 2. There was the tree, 3."},
                      2,
                      0,
                      2},
        // Runs the module has running backwards to another chapter.
        ParagraphCase{"backwardRuns",
                      ReferenceForm::kOsis,
                      "see <reference osisRef=\"Isa.50.1-Isa.3.8\">Jr 50:1-3,8</reference>; "
                      "<reference osisRef=\"Ps.3.12-Ps.3.2\">Ps 3:12-2</reference>.",
                      {"see ISA 50:1-3; PSA 3:12."},
                      2,
                      0,
                      0,
                      0,
                      0,
                      2},
        ParagraphCase{"footnote",
                      ReferenceForm::kOsis,
                      "He came<note placement=\"foot\">Or, <hi type=\"italic\">went</hi>, "
                      "<reference osisRef=\"Gen.2.4\">Ge 2:4</reference>.</note> home.",
                      {"He came [Or, went, GEN 2:4.] home."},
                      1,
                      0,
                      0,
                      1},
        // Scofield's short forms: two references in one attribute, one half written by
        // the author, a reference under words, Scofield's Judges, a note of his own.
        ParagraphCase{"scofieldForms",
                      ReferenceForm::kScofield,
                      "light <reference osisRef=\"ge 1:5 ge 1:14\">Genesis "
                      "1:5,14</reference>; <reference osisRef=\"isa 45:18\">\u00A045:18"
                      "</reference>. <reference osisRef=\"ge 1\">Read first chapter of "
                      "Genesis</reference><div eID=\"g1\" type=\"x-p\"/> Judges <reference "
                      "osisRef=\"jud 2:16\">Judges 2:16</reference> (See Scofield \"<reference "
                      "osisRef=\"Scofield:Ge 1:26\">Genesis 1:26</reference>\")",
                      {"light GEN 1:5; GEN 1:14; ISA 45:18. Read first chapter of Genesis (GEN 1)",
                       "Judges JDG 2:16 (See Scofield \"GEN 1:26\")"},
                      6},
        ParagraphCase{"scofieldGreekAndLists",
                      ReferenceForm::kScofield,
                      "<hi type=\"bold\">perish</hi><div eID=\"g2\" type=\"x-p\"/> (Greek - "
                      "<w lemma=\"strong:G622\">\u1F00\u03C0\u1F79\u03BB\u03BB\u03C5\u03BC\u03B9"
                      "</w>) <list> <item type=\"x-indent-1\">(1) a person <reference "
                      "osisRef=\"ro 5:14\">Romans 5:14</reference></item> <item "
                      "type=\"x-indent-1\">(2) &amp; so on</item> </list>",
                      {"perish", "(Greek - apollumi)", "|(1) a person ROM 5:14", "|(2) & so on"},
                      1},
        // A reference that names no verse of the text keeps the author's words.
        ParagraphCase{"unread",
                      ReferenceForm::kScofield,
                      "as in <reference osisRef=\"11:13 22:21\">11:13; 22:21</reference> and "
                      "<reference osisRef=\"ge 151:1\">Ge 151:1</reference>.",
                      {"as in 11:13; 22:21 and Ge 151:1."},
                      0,
                      2},
        // The Treasury of David: a heading, a verse label, a reference with a narrow
        // no-break space, a dash and a bullet.
        ParagraphCase{"treasury",
                      ReferenceForm::kOsis,
                      "<title type=\"x-s\">EXPOSITION</title> <div sID=\"g3\" type=\"x-p\"/> "
                      "<hi type=\"bold\">Verse 1.</hi> <hi type=\"italic\">\"The Lord is my "
                      "shepherd.\"</hi> \u2014as with Micaiah (<reference "
                      "osisRef=\"1Kgs.22.18\">1\u202FKings 22:18</reference>) \u2022",
                      {"#EXPOSITION",
                       "Verse 1. \"The Lord is my shepherd.\" --as with Micaiah (1KI 22:18) \xF9"},
                      1}),
    [](const testing::TestParamInfo<ParagraphCase>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// The first element holds two parts, a run from GEN 1:31 to 2:3 and GEN 2:4, and the second
// element one, so 2 elements make 3 parts. The paragraphs themselves are not looked at; the call
// is made for what it adds to the counts.
TEST(CommentaryParagraphs, CountsWhatTheReferenceReaderReads) {
  const std::vector<Verse> verses = CitedBible();
  const VerseOrder order(verses);
  NoteTextCounts counts;
  CommentaryParagraphs(
      "<reference osisRef=\"ge 1:31-ge 2:3 ge 2:4\">Genesis 1:31-2:4</reference> and "
      "<reference osisRef=\"jud 2:16\">Judges 2:16</reference>",
      ReferenceForm::kScofield, order, counts);
  const ReferenceCounts& r = counts.references;
  EXPECT_EQ(r.elements, 2);
  EXPECT_EQ(r.parts, 3);
  EXPECT_EQ(r.written, 3);
  EXPECT_EQ(r.acrossChapters, 1);
  // As written into the notes, all but the run across chapters.
  EXPECT_EQ(r.readerReadsWritten, 2);
  // As Scofield wrote them: not the run across chapters; "jud" as Jude, not Judges.
  EXPECT_EQ(r.readerReads, 2);
  // Of the two parts the reader reads as Scofield wrote them, GEN 2:4 gives the same verse, while
  // "jud 2:16" is taken for another book. Being read and being read alike are therefore counted
  // apart.
  EXPECT_EQ(r.readerReadsSame, 1);
}

}  // namespace
