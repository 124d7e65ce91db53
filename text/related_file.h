// Readers of the related-verses files of notes\nave, and the order the notes show a
// topic's references in. Pure: each takes the text of a file or a line.
//
//   notes\nave\chapters.txt  66 lines: a book's code and the verse count of each of its
//                            chapters ("OBA 21"); read once, it tells how far apart two
//                            verses are.
//   notes\nave\topics.txt    line n: "n<TAB>Name<TAB>REF;REF;..." with the references in
//                            the book files' form ("GEN 1:3", "EXO 6:16-20", "NUM 17"),
//                            distinct, in the Bible's order.
//   notes\nave\GEN001.txt    one per chapter: a line for each verse some topic lists, in
//                            verse order: "3 12:104563:33 340:2233441:1200", the verse and,
//                            for each topic that lists it, its number, and the offset and
//                            length in bytes of its line in topics.txt (the line end not
//                            counted), so that only those lines need reading.
//
// A topic lists a verse when one of its references covers it (the verse, a run holding
// it, or its chapter). The notes show each topic that lists the verse with its other
// references, nearest in the Bible first (NearestReferences).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/note_file.h"

constexpr const char* kRelatedChaptersFile = "notes\\nave\\chapters.txt";
constexpr const char* kRelatedTopicsFile = "notes\\nave\\topics.txt";
// The most references a topic shows; the rest are counted.
constexpr int kRelatedPerTopic = 12;

// The DOS name of a chapter's file: RelatedFileName("GEN", 1) is "notes\nave\GEN001.txt".
std::string RelatedFileName(std::string_view code, int chapter);

// The verse counts of the chapters of the 66 books, and the place of each verse in the
// Bible (Genesis 1:1 is 0).
class Versification {
 public:
  // From chapters.txt; false, with a message, unless it holds the 66 books in order.
  bool Parse(std::string_view text, std::string& error);
  // The place of an existing verse, -1 for one that does not exist.
  int Ordinal(const VersePlace& verse) const;
  // The last verse of a chapter, 0 when there is no such chapter.
  int LastVerse(int book, int chapter) const;

 private:
  std::vector<std::vector<int>> verses_;  // [book - 1][chapter - 1]: verse count
  std::vector<std::vector<int>> starts_;  // the ordinal of each chapter's verse 1
};

// A topic that lists a verse, as its chapter file gives it.
struct VerseTopic {
  int number;
  size_t offset;  // of its line in topics.txt
  size_t length;
};

// The topics that list the verse, from the text of its chapter's file; none when no line
// is the verse's. False, with a message, for a line the reader cannot read.
bool ReadVerseTopics(std::string_view chapterFile, int verse, std::vector<VerseTopic>& topics,
                     std::string& error);

struct RelatedTopic {
  int number = 0;
  std::string name;
  std::vector<VerseRun> refs;  // whole chapters with their last verses
};

// One line of topics.txt (without its line end), checked against the number the chapter
// file gave; its whole-chapter references are resolved with the versification.
bool ParseTopicLine(std::string_view line, int number, const Versification& versification,
                    RelatedTopic& topic, std::string& error);

struct NearestRefs {
  std::vector<VerseRun> refs;  // nearest first
  int rest = 0;                // the topic's other references left out
};

// The topic's references other than those that cover the verse, nearest to it in the
// Bible first, at most `limit` of them, and the count of the rest. A run is as near as its
// nearest verse; of two equally near the earlier in the Bible comes first.
NearestRefs NearestReferences(const std::vector<VerseRun>& refs, const VersePlace& verse,
                              const Versification& versification, int limit = kRelatedPerTopic);
