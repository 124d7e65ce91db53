// Related verses from Nave's Topical Bible: for each verse, the topics that list it, and
// for each topic its references, so that the notes for a verse can show every topic that
// lists the verse with that topic's other references, nearest first.
//
// A topic lists a verse when one of its references covers it: the verse itself, a run of
// verses holding it, or its whole chapter. A topic's references are kept once each, in
// the Bible's order; references that name no verse of the text (Nave's few to the
// Apocrypha) are dropped and counted. Topics without a reference left are left out, so
// topic n is the n-th topic of Nave's, in Nave's order, that has one.
//
// The files, in the directory notes/nave of the data directory, with CR LF line ends:
//   chapters.txt  66 lines, one a book: its code, then the number of verses of each of
//                 its chapters, each after one blank ("OBA 21"), so that a reader can
//                 tell how far apart two verses are without the book files.
//   topics.txt    line n is topic n: the number, a tab, the readable name, a tab, and
//                 the references in the book files' form joined by ";" ("12<TAB>Aaron
//                 <TAB>EXO 6:16-20;EXO 6:23;NUM 17"), in the Bible's order.
//   CODEnnn.txt   one per chapter (GEN001.txt to REV022.txt): a line for each verse that
//                 a topic lists, in verse order: the verse number, then for each topic
//                 that lists it, in topic order, one blank and "n:offset:length", where
//                 offset and length are the bytes of topic n's line in topics.txt
//                 (without its line end), so a reader reads only the topics it needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/builder/nave_index.h"
#include "data/builder/verse_spans.h"

struct NaveRelatedTopic {
  std::string name;             // readable case, "Word of God"
  std::vector<VerseSpan> refs;  // distinct, in the Bible's order
};

struct RelatedVerses {
  std::vector<NaveRelatedTopic> topics;         // topic n is topics[n - 1]
  std::vector<std::vector<int>> topicsOfVerse;  // by verse ordinal: topic numbers, ascending
  int droppedRefs = 0;                          // references that name no verse of the text
};

RelatedVerses BuildRelatedVerses(const std::vector<NaveTopic>& topics, const VerseOrder& order);

// The lines of the files, without line ends.
struct RelatedFiles {
  std::vector<std::string> chapters;
  std::vector<std::string> topics;
  struct Chapter {
    int book;
    int chapter;
    std::vector<std::string> lines;
  };
  std::vector<Chapter> chapterFiles;  // every chapter of the text, in order
};

// The files' lines; the offsets assume each line is written with a CR LF end.
RelatedFiles RelatedFileLines(const RelatedVerses& related, const VerseOrder& order);

// The name of a chapter's file: "GEN001.txt".
std::string ChapterFileName(int book, int chapter);

// The files read back as the program reads them: the versification parses, each topic
// line parses, and every offset of the chapter files points at the line of its topic.
// One message for each fault; empty when there is none.
std::vector<std::string> CheckRelatedFiles(const RelatedFiles& files);

// What the builder prints about the related verses: the topics and references kept, the
// references dropped, the verses listed, topics per verse (mean and most).
std::string RelatedReport(const RelatedVerses& related, const VerseOrder& order);
