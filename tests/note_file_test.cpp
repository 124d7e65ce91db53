// The readers of the notes files on small texts of their own: runs of verses, the
// commentaries' chapter files, the references on a line, the related-verses files and
// the order a topic's references are shown in; and the related-verses files the builder
// writes, read back.
#include "text/note_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/builder/related_verses.h"
#include "text/reference.h"
#include "text/related_file.h"

namespace {

// Feeds short texts to the readers and compares what comes back with runs written as pairs of
// {book, chapter, verse}; E marks an end the text leaves open, as for a whole chapter or book.
// Tests that must know which verses exist parse a Versification from text made here:
// SmallVersification has a few uneven chapters, TenByTen makes distances easy to count. The last
// test goes the whole way round: topics pass through BuildRelatedVerses and RelatedFileLines, and
// the lines then through Versification::Parse, ReadVerseTopics, ParseTopicLine and
// NearestReferences.
constexpr int E = kToTheEnd;

// The reader is given no Bible, so it cannot fill in an end that is not written: "GEN 1" ends at
// {1, 1, E}, while "GEN 1:3" ends where it begins. The whole text must be one run; a letter left
// over, a second blank, an unfinished dash or an end before the start is refused.
TEST(ReadVerseRun, ReadsEveryFormTheNotesWrite) {
  const struct {
    const char* text;
    bool ok;
    VerseRun run;
  } cases[] = {
      {"GEN", true, {{1, 1, 1}, {1, E, E}}},
      {"GEN 1", true, {{1, 1, 1}, {1, 1, E}}},
      {"PSA 119", true, {{19, 119, 1}, {19, 119, E}}},
      {"GEN 1:3", true, {{1, 1, 3}, {1, 1, 3}}},
      {"GEN 1:3-5", true, {{1, 1, 3}, {1, 1, 5}}},
      {"1CO 13:4-7", true, {{46, 13, 4}, {46, 13, 7}}},
      {"GEN 1:31-2:3", true, {{1, 1, 31}, {1, 2, 3}}},
      {"GEN 50:26-EXO 1:2", true, {{1, 50, 26}, {2, 1, 2}}},
      {"JUD 1:1-25", true, {{65, 1, 1}, {65, 1, 25}}},
      {"GEN 1:5-3", false, {}},
      {"GEN 2:1-1:31", false, {}},
      {"Gen 1:1", false, {}},
      {"GEN 1:", false, {}},
      {"GEN 1:3-", false, {}},
      {"GEN 1:3x", false, {}},
      {"GEN 1000", false, {}},
      {"XYZ 1:1", false, {}},
      {"GEN  1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // Zeros match no expected run, so a reader that returned true without filling the run would
    // fail the comparison below.
    VerseRun run{{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(ReadVerseRun(c.text, run), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(run, c.run) << c.text;
    }
  }
}

// Punctuation after a reference is left out of it, but a letter or a further digit at its end
// spoils the whole: "JOH 3:16a" gives nothing, not JOH 3:16. A run that goes backwards gives
// nothing either, whereas an unfinished one is cut at its dash.
TEST(FindNoteReferences, FindsTheWrittenReferencesAndNothingElse) {
  const struct {
    const char* line;
    std::vector<std::string> found;
  } cases[] = {
      {"as JOH 3:16 says", {"JOH 3:16"}},
      {"GEN 1:5; GEN 1:14; JOH 9:4.", {"GEN 1:5", "GEN 1:14", "JOH 9:4"}},
      {"(1CO 2:11) and PSA 119:105-112,", {"1CO 2:11", "PSA 119:105-112"}},
      {"NUM 17 and GEN 1:31-2:3 and GEN 50:26-EXO 1:2",
       {"NUM 17", "GEN 1:31-2:3", "GEN 50:26-EXO 1:2"}},
      // An unfinished run is the reference before its dash.
      {"GEN 1:3- and JOH 3:16-x", {"GEN 1:3", "JOH 3:16"}},
      // Not codes standing alone, not codes at all, not in capitals, no number after.
      {"GENESIS 1:1, XGEN 1:1, Gen 1:1, GEN x, ACTS 2, THE 3", {}},
      {"JOH 3:16a, GEN 1:3000, GEN 1:5-3, GEN 1.2", {}},
      {"GEN", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    const std::string line = c.line;
    for (const NoteReference& r : FindNoteReferences(line))
      found.push_back(line.substr(r.begin, r.length));
    EXPECT_EQ(found, c.found) << c.line;
  }
}

TEST(ParseNoteFile, ReadsKeyLinesHeadingsAndText) {
  // The hex escape ends at the G or P, which are no hex digits. A key that begins with a digit or
  // with A to F, such as EXO, would be drawn into the escape, and the literal would have to be
  // split after the mark.
  const std::string file =
      "\x1eGEN 1:1-2\r\nGenesis\r\n\r\nThe first verse.\r\n"
      "\x1ePSA 23:1\tEXPOSITION\r\nVerse 1.\r\n"
      "\x1eGEN\n";
  std::vector<NoteEntry> notes;
  std::string error;
  ASSERT_TRUE(ParseNoteFile(file, notes, error)) << error;
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].key, "GEN 1:1-2");
  EXPECT_EQ(notes[0].lines, (std::vector<std::string>{"Genesis", "", "The first verse."}));
  EXPECT_EQ(notes[1].title, "EXPOSITION");
  EXPECT_EQ(notes[1].covers, (VerseRun{{19, 23, 1}, {19, 23, 1}}));
  EXPECT_TRUE(notes[2].lines.empty());
  EXPECT_TRUE(NoteCovers(notes[0], {1, 1, 2}));
  EXPECT_FALSE(NoteCovers(notes[0], {1, 1, 3}));
  EXPECT_TRUE(NoteCovers(notes[2], {1, 50, 26}));
  EXPECT_FALSE(NoteCovers(notes[2], {2, 1, 1}));

  // The vector still holds the three notes read above, so finding it empty shows that the reader
  // replaces its contents.
  EXPECT_TRUE(ParseNoteFile("", notes, error));
  EXPECT_TRUE(notes.empty());
  EXPECT_FALSE(ParseNoteFile("text first\r\n\x1eGEN 1\r\n", notes, error));
  EXPECT_EQ(error, "line 1: text before the first note");
  EXPECT_FALSE(ParseNoteFile("\x1eGEN 1\r\nx\r\n\x1eGENESIS 1\r\n", notes, error));
  EXPECT_EQ(error, "line 3: \"GENESIS 1\" names no verses");
}

// The chapter is padded to three digits. Chapter 0 gives 000, the number under which the builder
// files a note on a whole book.
TEST(NoteFileNames, AreDosNamesBelowNotes) {
  EXPECT_EQ(NoteFileName("mhcc", "GEN", 1), "notes\\mhcc\\GEN001.txt");
  EXPECT_EQ(NoteFileName("tdavid", "PSA", 119), "notes\\tdavid\\PSA119.txt");
  EXPECT_EQ(NoteFileName("mhcc", "OBA", 0), "notes\\mhcc\\OBA000.txt");
  EXPECT_EQ(RelatedFileName("REV", 22), "notes\\nave\\REV022.txt");
}

// chapters.txt of a Bible of Genesis with chapters of 3 and 2 verses, Exodus with one of
// 4, and the other books with one of 2.
std::string Chapters() {
  std::string text = "GEN 3 2\r\nEXO 4\r\n";
  for (int b = 3; b <= 66; ++b) text += std::string(ReferenceBookCode(b)) + " 2\r\n";
  return text;
}

Versification SmallVersification() {
  Versification v;
  std::string error;
  EXPECT_TRUE(v.Parse(Chapters(), error)) << error;
  return v;
}

// Ordinals count from 0 through the whole Bible: Genesis has 3 + 2 verses, so EXO 1:1 is 5, and
// after the 4 of Exodus LEV 1:1 is 9. A verse that is not there gives -1; a chapter that is not
// there has a last verse of 0, which a loop over chapters can use as its end.
TEST(Versification, NumbersTheVersesInBibleOrder) {
  const Versification v = SmallVersification();
  EXPECT_EQ(v.Ordinal({1, 1, 1}), 0);
  EXPECT_EQ(v.Ordinal({1, 2, 2}), 4);
  EXPECT_EQ(v.Ordinal({2, 1, 1}), 5);
  EXPECT_EQ(v.Ordinal({3, 1, 1}), 9);
  EXPECT_EQ(v.Ordinal({1, 1, 4}), -1);
  EXPECT_EQ(v.Ordinal({1, 3, 1}), -1);
  EXPECT_EQ(v.Ordinal({1, 1, 0}), -1);
  EXPECT_EQ(v.LastVerse(2, 1), 4);
  EXPECT_EQ(v.LastVerse(2, 2), 0);

  Versification bad;
  std::string error;
  EXPECT_FALSE(bad.Parse("GEN 3 2\r\nLEV 4\r\n", error));
  EXPECT_EQ(error, "\"LEV 4\" is not the line of book 2");
  EXPECT_FALSE(bad.Parse("GEN 3 x\r\n", error));
  EXPECT_FALSE(bad.Parse("GEN 3\r\nEXO 4\r\n", error));
  EXPECT_EQ(error, "the versification holds 2 books, not 66");
}

TEST(ReadVerseTopics, GivesEachTopicOfTheVerseWithWhereItsLineIs) {
  const std::string file = "1 3:0:20\r\n2 3:0:20 7:21:8\r\n";
  std::vector<VerseTopic> topics;
  std::string error;
  ASSERT_TRUE(ReadVerseTopics(file, 2, topics, error)) << error;
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[1].number, 7);
  EXPECT_EQ(topics[1].offset, 21u);
  EXPECT_EQ(topics[1].length, 8u);
  // A verse without a line of its own is no error: the call succeeds and empties the list left by
  // the call before.
  ASSERT_TRUE(ReadVerseTopics(file, 3, topics, error));
  EXPECT_TRUE(topics.empty());
  EXPECT_FALSE(ReadVerseTopics("2 3:0\r\n", 2, topics, error));
  EXPECT_EQ(error, "verse 2: \"3:0\" is no topic");
  EXPECT_FALSE(ReadVerseTopics("x 3:0:1\r\n", 2, topics, error));
}

// Unlike ReadVerseRun, this reader has a Versification and closes open ends: "GEN 2" becomes
// verses 1 to 2, the size of that chapter here. The carriage return at the end of the line is
// accepted, but an empty reference after a last semicolon is not.
TEST(ParseTopicLine, ReadsTheNameAndTheReferences) {
  const Versification v = SmallVersification();
  RelatedTopic t;
  std::string error;
  ASSERT_TRUE(ParseTopicLine("7\tWord of God\tGEN 1:2;GEN 2;EXO 1:1-3\r", 7, v, t, error)) << error;
  EXPECT_EQ(t.name, "Word of God");
  EXPECT_EQ(t.refs, (std::vector<VerseRun>{
                        {{1, 1, 2}, {1, 1, 2}}, {{1, 2, 1}, {1, 2, 2}}, {{2, 1, 1}, {2, 1, 3}}}));
  // The number at the head of the line is checked against the topic asked for, which catches an
  // offset that points at the wrong line.
  EXPECT_FALSE(ParseTopicLine("8\tWord of God\tGEN 1:2", 7, v, t, error));
  EXPECT_EQ(error, "the line of topic 7 is not in topics.txt there");
  EXPECT_FALSE(ParseTopicLine("7\tWord\tGEN 1:9", 7, v, t, error));
  EXPECT_EQ(error, "topic 7: GEN 1:9 is not in the Bible");
  EXPECT_FALSE(ParseTopicLine("7\tWord\tGEN 1:2;", 7, v, t, error));
}

// The related-verses order on a Bible of 66 books of 10 chapters of 10 verses.
Versification TenByTen() {
  // Each book has 100 verses, so a distance can be worked out by hand: GEN 2:7 is ordinal 16 and
  // EXO 1:1 is 100.
  std::string text;
  for (int b = 1; b <= 66; ++b) {
    text += ReferenceBookCode(b);
    for (int c = 0; c < 10; ++c) text += " 10";
    text += "\r\n";
  }
  Versification v;
  std::string error;
  EXPECT_TRUE(v.Parse(text, error)) << error;
  return v;
}

VerseRun V(int b, int c, int v) {
  return {{b, c, v}, {b, c, v}};
}
VerseRun Span(int b, int c, int v, int last) {
  return {{b, c, v}, {b, c, last}};
}

// Distance is the difference of ordinals. In the first case the verse is 16 and the references are
// 0, 14, 18, 20 and 100, so the distances are 16, 2, 2, 4 and 84; 14 comes before 18 because ties
// keep the Bible's order. With a limit of 3, six references leave a rest of 3.
TEST(NearestReferences, NearestInTheBibleFirstAtMostTheLimitAndTheRestCounted) {
  const Versification bible = TenByTen();
  const struct {
    const char* name;
    std::vector<VerseRun> refs;  // in the Bible's order, as topics.txt holds them
    VersePlace verse;
    int limit;
    std::vector<VerseRun> shown;
    int rest;
  } cases[] = {
      {"nearestFirstOnBothSides",
       {V(1, 1, 1), V(1, 2, 5), V(1, 2, 9), V(1, 3, 1), V(2, 1, 1)},
       {1, 2, 7},
       12,
       {V(1, 2, 5), V(1, 2, 9), V(1, 3, 1), V(1, 1, 1), V(2, 1, 1)},
       0},
      // Two equally near: the earlier in the Bible first.
      {"tieGoesToTheEarlier", {V(1, 1, 3), V(1, 1, 7)}, {1, 1, 5}, 12, {V(1, 1, 3), V(1, 1, 7)}, 0},
      // The references that cover the verse are the topic's listing of it, not others.
      {"coveringOnesLeftOut",
       {Span(1, 1, 1, 9), V(1, 1, 5), Span(1, 1, 1, 10), V(1, 1, 6)},
       {1, 1, 5},
       12,
       {V(1, 1, 6)},
       0},
      // A run is as near as its nearest verse; across chapters and books the distance is
      // the number of verses between.
      {"runsByTheirNearestVerse",
       {Span(1, 1, 1, 4), V(1, 1, 9), Span(1, 2, 2, 9), V(2, 1, 1)},
       {1, 1, 7},
       12,
       {V(1, 1, 9), Span(1, 1, 1, 4), Span(1, 2, 2, 9), V(2, 1, 1)},
       0},
      {"acrossBooks", {V(1, 10, 10), V(2, 1, 3)}, {2, 1, 1}, 12, {V(1, 10, 10), V(2, 1, 3)}, 0},
      {"limitAndRest",
       {V(1, 1, 1), V(1, 1, 2), V(1, 1, 3), V(1, 1, 5), V(1, 1, 6), V(1, 1, 8)},
       {1, 1, 4},
       3,
       {V(1, 1, 3), V(1, 1, 5), V(1, 1, 2)},
       3},
      {"onlyTheVerseItself", {V(1, 1, 4)}, {1, 1, 4}, 12, {}, 0},
  };
  for (const auto& c : cases) {
    const NearestRefs got = NearestReferences(c.refs, c.verse, bible, c.limit);
    EXPECT_EQ(got.refs, c.shown) << c.name;
    EXPECT_EQ(got.rest, c.rest) << c.name;
  }
}

TEST(NearestReferences, ShowsTwelveByDefault) {
  const Versification bible = TenByTen();
  std::vector<VerseRun> refs;
  for (int c = 1; c <= 10; ++c)
    for (int v = 1; v <= 10; ++v) refs.push_back(V(1, c, v));
  const NearestRefs got = NearestReferences(refs, {1, 5, 5}, bible);
  ASSERT_EQ(got.refs.size(), 12u);
  // The verse's own reference is not counted, which leaves 99 of the 100. The others alternate,
  // earlier before later, at distances 1, 2, 3 and so on, so index 11 is the later one at distance
  // 6: ordinal 44 + 6 = 50, GEN 6:1.
  EXPECT_EQ(got.rest, 99 - 12);
  EXPECT_EQ(got.refs[0], V(1, 5, 4));
  EXPECT_EQ(got.refs[1], V(1, 5, 6));
  EXPECT_EQ(got.refs[11], V(1, 6, 1));
}

// The builder's related-verses files, read back by the readers.
TEST(RelatedFiles, ReadBackAsTheBuilderWroteThem) {
  std::vector<Verse> verses;
  for (int c = 1; c <= 2; ++c)
    for (int v = 1; v <= 5; ++v) verses.push_back({{1, c, v}, "text"});
  for (int v = 1; v <= 3; ++v) verses.push_back({{2, 1, v}, "text"});
  const VerseOrder order(verses);
  const RelatedVerses related = BuildRelatedVerses(
      {{"LIGHT", {"Gen.1.3", "Gen.2", "Exod.1.1-Exod.1.2"}}, {"DARKNESS", {"Gen.1.2-Gen.1.4"}}},
      order);
  const RelatedFiles files = RelatedFileLines(related, order);
  std::string chapters, topics;
  for (const std::string& l : files.chapters) chapters += l + "\r\n";
  for (const std::string& l : files.topics) topics += l + "\r\n";
  Versification v;
  std::string error;
  // The small Bible has no chapters for books 3 to 66, which the reader refuses.
  EXPECT_FALSE(v.Parse(chapters, error));
  // The builder's own lines for Genesis and Exodus are kept, and the other 64 books get one
  // chapter of one verse, so that the reader accepts the whole.
  std::string whole = files.chapters[0] + "\r\n" + files.chapters[1] + "\r\n";
  for (int b = 3; b <= 66; ++b) whole += std::string(ReferenceBookCode(b)) + " 1\r\n";
  ASSERT_TRUE(v.Parse(whole, error)) << error;
  std::string chapter1;
  for (const std::string& l : files.chapterFiles[0].lines) chapter1 += l + "\r\n";
  std::vector<VerseTopic> listed;
  ASSERT_TRUE(ReadVerseTopics(chapter1, 3, listed, error)) << error;
  ASSERT_EQ(listed.size(), 2u);
  std::vector<std::string> names;
  for (const VerseTopic& t : listed) {
    RelatedTopic topic;
    // The offset and length listed for the verse must cut exactly one line out of the joined
    // topics, so the CR LF added to each line above has to match what the builder counted.
    ASSERT_TRUE(ParseTopicLine(std::string_view(topics).substr(t.offset, t.length), t.number, v,
                               topic, error))
        << error;
    names.push_back(topic.name);
    if (topic.name == "Light") {
      // GEN 1:3 covers the verse itself and is left out. "Gen.2" went into the file as a whole
      // chapter and comes back as verses 1 to 5.
      const NearestRefs near = NearestReferences(topic.refs, {1, 1, 3}, v);
      EXPECT_EQ(near.refs, (std::vector<VerseRun>{Span(1, 2, 1, 5), Span(2, 1, 1, 2)}));
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Light", "Darkness"}));
}

}  // namespace
