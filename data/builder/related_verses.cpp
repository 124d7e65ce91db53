// Nave's topics turned into the related-verses files.
#include "data/builder/related_verses.h"

#include <algorithm>
#include <cstdio>

#include "data/builder/books.h"
#include "text/related_file.h"

// Builds the index both ways: each kept topic holds its spans, and topicsOfVerse, indexed by verse
// ordinal, holds the numbers of the topics that touch the verse. A topic's number is its place in
// related.topics counted from 1, which RelatedFileLines and CheckRelatedFiles rely on when they
// subtract 1.
RelatedVerses BuildRelatedVerses(const std::vector<NaveTopic>& topics, const VerseOrder& order) {
  RelatedVerses related;
  related.topicsOfVerse.resize(static_cast<size_t>(order.Size()));
  for (const NaveTopic& t : topics) {
    std::vector<VerseSpan> refs;
    for (const std::string& r : t.refs) {
      std::optional<VerseSpan> span = OsisVerses(r, order);
      if (span)
        refs.push_back(*span);
      else
        ++related.droppedRefs;
    }
    // Skipped before a number is given out, so the numbers run on without gaps and match the line
    // positions in the topics file.
    if (refs.empty()) continue;
    // Sorting brings equal spans together for unique to remove. Spans that merely overlap both
    // stay.
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    related.topics.push_back({ReadableTopicName(t.name), std::move(refs)});
    const int number = static_cast<int>(related.topics.size());
    // Read from the stored topic, since refs has been moved from. Overlapping spans, say verses
    // 1-5 and 3-7, reach 3 to 5 twice.
    for (const VerseSpan& s : related.topics.back().refs)
      for (int v = order.Ordinal(s.first); v <= order.Ordinal(s.last); ++v) {
        std::vector<int>& list = related.topicsOfVerse[static_cast<size_t>(v)];
        // Topics are numbered in turn, so a topic already listed is the last one.
        if (list.empty() || list.back() != number) list.push_back(number);
      }
  }
  return related;
}

// The chapter is padded to three digits: chapter 3 gives the book's code and "003.txt".
std::string ChapterFileName(int book, int chapter) {
  char number[8];
  std::snprintf(number, sizeof number, "%03d", chapter);
  return std::string(Book(book).code) + number + ".txt";
}

// Topic lines are laid out first, because the chapter lines quote each one's byte offset and
// length.
RelatedFiles RelatedFileLines(const RelatedVerses& related, const VerseOrder& order) {
  RelatedFiles files;
  for (int book = 1; book <= kBooks; ++book) {
    std::string line = Book(book).code;
    for (int c = 1; c <= order.Chapters(book); ++c)
      line += " " + std::to_string(order.LastVerse(book, c));
    files.chapters.push_back(line);
  }
  std::vector<size_t> offsets;
  size_t offset = 0;
  for (size_t n = 0; n < related.topics.size(); ++n) {
    const NaveRelatedTopic& t = related.topics[n];
    std::string line = std::to_string(n + 1) + "\t" + t.name + "\t";
    for (size_t i = 0; i < t.refs.size(); ++i)
      line += (i ? ";" : "") + SpanReference(t.refs[i], order);
    offsets.push_back(offset);
    // The offsets hold only if every line is written with a two-byte end: after a first line of 40
    // bytes the second starts at 42.
    offset += line.size() + 2;  // CR LF
    files.topics.push_back(std::move(line));
  }
  for (int v = 0; v < order.Size(); ++v) {
    const VerseId& id = order.At(v);
    // Consecutive verses of a chapter share one entry. It is opened before the test for an empty
    // list, so a chapter without topics still gets an entry, with no lines.
    if (files.chapterFiles.empty() || files.chapterFiles.back().book != id.book ||
        files.chapterFiles.back().chapter != id.chapter)
      files.chapterFiles.push_back({id.book, id.chapter, {}});
    const std::vector<int>& list = related.topicsOfVerse[static_cast<size_t>(v)];
    if (list.empty()) continue;
    std::string line = std::to_string(id.verse);
    for (int n : list) {
      const size_t i = static_cast<size_t>(n - 1);
      // Topic number, offset and length without the line end: "16 3:120:45" says verse 16 has
      // topic 3, 45 bytes from byte 120.
      line += " " + std::to_string(n) + ":" + std::to_string(offsets[i]) + ":" +
              std::to_string(files.topics[i].size());
    }
    files.chapterFiles.back().lines.push_back(std::move(line));
  }
  return files;
}

std::string RelatedReport(const RelatedVerses& related, const VerseOrder& order) {
  size_t refs = 0;
  for (const NaveRelatedTopic& t : related.topics) refs += t.refs.size();
  size_t listed = 0, pairs = 0, most = 0;
  int mostAt = 0;
  for (int v = 0; v < order.Size(); ++v) {
    size_t n = related.topicsOfVerse[static_cast<size_t>(v)].size();
    if (n > 0) ++listed;
    pairs += n;
    // A strict comparison, so the first verse wins a tie.
    if (n > most) {
      most = n;
      mostAt = v;
    }
  }
  char text[512];
  const VerseId& at = order.At(mostAt);
  std::snprintf(text, sizeof text,
                "%zu topics with %zu distinct references (%d naming no verse of the text "
                "dropped); %zu of %d verses listed (%.1f%%), %.1f topics a listed verse, "
                "most %zu (%s)",
                related.topics.size(), refs, related.droppedRefs, listed, order.Size(),
                100.0 * static_cast<double>(listed) / order.Size(),
                listed ? static_cast<double>(pairs) / static_cast<double>(listed) : 0.0, most,
                VerseReference(at).c_str());
  return text;
}

// Joins the lines as file text and reads them back with the parsers, comparing each pointer with
// offsets counted afresh. An empty result means no faults.
std::vector<std::string> CheckRelatedFiles(const RelatedFiles& files) {
  std::vector<std::string> faults;
  std::string chapters, topics;
  for (const std::string& l : files.chapters) chapters += l + "\r\n";
  std::vector<size_t> offsets;
  for (const std::string& l : files.topics) {
    offsets.push_back(topics.size());
    topics += l + "\r\n";
  }
  Versification versification;
  std::string error;
  // Nothing further can be checked without the versification, so this fault is returned alone.
  if (!versification.Parse(chapters, error)) return {"chapters.txt: " + error};
  for (size_t n = 0; n < files.topics.size(); ++n) {
    RelatedTopic topic;
    if (!ParseTopicLine(files.topics[n], static_cast<int>(n + 1), versification, topic, error))
      faults.push_back("topics.txt: " + error);
  }
  for (const RelatedFiles::Chapter& c : files.chapterFiles) {
    std::string text;
    for (const std::string& l : c.lines) text += l + "\r\n";
    for (int v = 1; v <= versification.LastVerse(c.book, c.chapter); ++v) {
      std::vector<VerseTopic> listed;
      if (!ReadVerseTopics(text, v, listed, error)) {
        faults.push_back(ChapterFileName(c.book, c.chapter) + ": " + error);
        // One unreadable line ends the chapter's check, so the same fault isn't repeated for its
        // later verses.
        break;
      }
      for (const VerseTopic& t : listed) {
        const size_t i = static_cast<size_t>(t.number - 1);
        // The range tests come first and keep offsets[i] and files.topics[i] within bounds; a
        // number of 0 would wrap i to a huge value.
        if (t.number < 1 || i >= offsets.size() || offsets[i] != t.offset ||
            files.topics[i].size() != t.length)
          faults.push_back(ChapterFileName(c.book, c.chapter) + ": verse " + std::to_string(v) +
                           " points at no line of topic " + std::to_string(t.number));
      }
    }
  }
  return faults;
}
