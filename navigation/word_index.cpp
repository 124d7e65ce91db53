// The word index file, built on the machine that uses it (numbers are in its byte order):
//
//   "SORVWDX2"                      8 bytes
//   book sizes                      67 x uint32 (book 0 unused; 0 = no file)
//   verse count V, then V entries   uint32; each uint8 book, uint8 0, uint16 length,
//                                   uint32 offset (the verse's lines in the book's text
//                                   as the book reader gives it, each line ended by CR
//                                   LF: for the data set's files, the file's own bytes)
//   word count W, table size T      uint32, uint32
//   word table                      T bytes: per word, sorted bytewise: uint8 length, the
//                                   word, uint32 first posting, uint32 number of postings
//   postings                        uint32 verse numbers (0-based, Bible order), each
//                                   word's in rising order
//
// A search reads the head, the verse table and the word table (some 400 KiB for the
// whole Bible) and then only the postings of its own words. The words are the text's
// words as the search splits them, and also each run of words that hyphens join, run
// together ("lovingkindness" for "loving-kindness"), which the search finds as one word
// spelt either way. (An index of the first form, which lacked them, is not used.)
//
// The book files are data that only `make data` writes, and it writes the index after
// them. A book whose size differs from the one recorded, or whose verse does not start
// where the index says, is searched by reading it and trying every verse instead; an
// edit by hand that keeps a book's size and its verses' places is not noticed (make
// data mends it).
#include "navigation/word_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "console/file_services.h"
#include "shell/globals.h"
#include "text/book_text.h"
#include "text/verse_words.h"

namespace {

constexpr char kMagic[8] = {'S', 'O', 'R', 'V', 'W', 'D', 'X', '2'};
constexpr size_t kHeadSize = sizeof kMagic + 4 * (kBookCount + 1) + 4;
constexpr size_t kVerseEntry = 8;

void PutU32(std::string& out, uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

uint32_t GetU32(const char* at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}

uint16_t GetU16(const char* at) {
  uint16_t v;
  memcpy(&v, at, 2);
  return v;
}

unsigned long FileSize(const std::string& hostPath) {
  struct stat info;
  if (hostPath.empty() || stat(hostPath.c_str(), &info) != 0) return 0;
  return static_cast<unsigned long>(info.st_size);
}

// Opens a host path for reading when it is a regular file; -1 otherwise. A named pipe or
// a device put where the index belongs must not hold the search up, so the open does
// not wait and anything but a regular file is closed again at once.
int OpenRegularFile(const std::string& hostPath) {
  if (hostPath.empty()) return -1;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadAt(int fd, std::string& into, size_t size, off_t at) {
  into.resize(size);
  size_t have = 0;
  while (have < size) {
    const ssize_t got = pread(fd, into.data() + have, size - have, at + static_cast<off_t>(have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    have += static_cast<size_t>(got);
  }
  return true;
}

// The index as a search needs it: the head, the verse table and the word table, with
// the file kept open for the postings.
struct OpenIndex {
  int fd = -1;
  std::string head, verses, table;
  uint32_t verseCount = 0, wordCount = 0;
  off_t postingsAt = 0;
  std::vector<std::string_view> words;  // into table, sorted
  std::vector<const char*> entries;     // each word's first posting and count
  ~OpenIndex() {
    if (fd >= 0) close(fd);
  }
};

bool Open(OpenIndex& index) {
  const std::string path = HostPath(kWordIndexFile);
  if (path.empty()) return false;
  index.fd = OpenRegularFile(path);
  if (index.fd < 0) return false;
  if (!ReadAt(index.fd, index.head, kHeadSize, 0) || memcmp(index.head.data(), kMagic, 8) != 0)
    return false;
  index.verseCount = GetU32(index.head.data() + kHeadSize - 4);
  off_t at = static_cast<off_t>(kHeadSize);
  if (!ReadAt(index.fd, index.verses, size_t{index.verseCount} * kVerseEntry, at)) return false;
  at += static_cast<off_t>(index.verses.size());
  std::string sizes;
  if (!ReadAt(index.fd, sizes, 8, at)) return false;
  index.wordCount = GetU32(sizes.data());
  const uint32_t tableSize = GetU32(sizes.data() + 4);
  at += 8;
  if (!ReadAt(index.fd, index.table, tableSize, at)) return false;
  index.postingsAt = at + static_cast<off_t>(tableSize);
  index.words.reserve(index.wordCount);
  index.entries.reserve(index.wordCount);
  for (size_t p = 0; p < index.table.size();) {
    const size_t n = static_cast<unsigned char>(index.table[p]);
    if (p + 1 + n + 8 > index.table.size()) return false;
    index.words.emplace_back(index.table.data() + p + 1, n);
    index.entries.push_back(index.table.data() + p + 1 + n);
    p += 1 + n + 8;
  }
  return index.words.size() == index.wordCount;
}

// The verses holding the word (or, for a prefix, any word it begins), in rising order.
bool Postings(const OpenIndex& index, const SearchWord& word, std::vector<uint32_t>& out) {
  out.clear();
  auto it = std::lower_bound(index.words.begin(), index.words.end(), std::string_view(word.text));
  std::vector<uint32_t> one, merged;
  std::string bytes;
  for (; it != index.words.end(); ++it) {
    if (word.prefix ? !it->starts_with(word.text) : *it != word.text) break;
    const char* entry = index.entries[static_cast<size_t>(it - index.words.begin())];
    const uint32_t first = GetU32(entry), count = GetU32(entry + 4);
    if (!ReadAt(index.fd, bytes, size_t{count} * 4, index.postingsAt + off_t{first} * 4))
      return false;
    one.resize(count);
    memcpy(one.data(), bytes.data(), bytes.size());
    merged.clear();
    std::set_union(out.begin(), out.end(), one.begin(), one.end(), std::back_inserter(merged));
    out.swap(merged);
    if (!word.prefix) break;
  }
  return true;
}

}  // namespace

bool WriteWordIndex(std::string& error) {
  std::string head(kMagic, sizeof kMagic);
  std::string verseTable;
  std::unordered_map<std::string, std::vector<uint32_t>> postings;
  uint32_t verseCount = 0;
  BookText text;
  std::string words, lowered, compound;
  std::vector<VerseWord> split;
  PutU32(head, 0);
  for (int book = 1; book <= kBookCount; ++book) {
    const std::string name = BookFileName(DefaultTranslation(), book);
    const unsigned long size = TryReadBookText(name, book, text) ? FileSize(HostPath(name)) : 0;
    PutU32(head, static_cast<uint32_t>(size));
    if (size == 0) continue;
    for (size_t v = 0; v < text.verses.size(); ++v) {
      const size_t start = text.VerseOffset(v);
      const size_t length = text.VerseLines(v).size();
      if (length > 0xFFFF) {
        error = "a verse of " + BookAt(book).code + " is too long for the word index";
        return false;
      }
      VerseWordsText(text, v, words);
      SplitVerseWords(words, lowered, split);
      const auto post = [&](const std::string& w) {
        std::vector<uint32_t>& list = postings[w];
        if (list.empty() || list.back() != verseCount) list.push_back(verseCount);
      };
      for (size_t w = 0; w < split.size(); ++w) {
        post(std::string(split[w].word));
        // Every run of two or more words joined by hyphens from this one on.
        compound = split[w].word;
        for (size_t k = w; k + 1 < split.size() && split[k].joined; ++k) {
          compound += split[k + 1].word;
          post(compound);
        }
      }
      verseTable.push_back(static_cast<char>(book));
      verseTable.push_back(0);
      const uint16_t length16 = static_cast<uint16_t>(length);
      verseTable.append(reinterpret_cast<const char*>(&length16), 2);
      PutU32(verseTable, static_cast<uint32_t>(start));
      ++verseCount;
    }
  }
  PutU32(head, verseCount);

  std::vector<const std::string*> sorted;
  for (const auto& [word, list] : postings)
    if (word.size() <= 255) sorted.push_back(&word);
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string* a, const std::string* b) { return *a < *b; });
  std::string table, lists;
  uint32_t next = 0;
  for (const std::string* word : sorted) {
    const std::vector<uint32_t>& list = postings[*word];
    table.push_back(static_cast<char>(word->size()));
    table += *word;
    PutU32(table, next);
    PutU32(table, static_cast<uint32_t>(list.size()));
    for (uint32_t v : list) PutU32(lists, v);
    next += static_cast<uint32_t>(list.size());
  }
  std::string file = head + verseTable;
  PutU32(file, static_cast<uint32_t>(sorted.size()));
  PutU32(file, static_cast<uint32_t>(table.size()));
  file += table;
  file += lists;

  // Written under a scratch name and renamed, so a search never reads half an index.
  const std::string scratch = std::string(kWordIndexFile) + ".new";
  const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < file.size();) {
    const ssize_t put = write(fd, file.data() + done, file.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (ok && rename(scratch.c_str(), kWordIndexFile) != 0) ok = false;
  if (!ok) {
    error = std::string("cannot write ") + kWordIndexFile + ": " + std::strerror(errno);
    unlink(scratch.c_str());
  }
  return ok;
}

namespace {

// `into` becomes the verses in both.
void Intersect(std::vector<uint32_t>& into, const std::vector<uint32_t>& other) {
  std::vector<uint32_t> both;
  std::set_intersection(into.begin(), into.end(), other.begin(), other.end(),
                        std::back_inserter(both));
  into.swap(both);
}

// The verses that may answer the query, as the index's verse numbers: for each clause
// whose phrases none is excluded or a Strong's number (the tags answer those), the verses that hold
// every word of one of them; the other clauses say nothing here. False when the index cannot tell
// (no clause that narrows, or a word too long to be in it, which a verse may still hold).
bool CandidateNumbers(const OpenIndex& index, const SearchQuery& query,
                      std::vector<uint32_t>& result) {
  std::vector<uint32_t> postings, phrase, clauseVerses, merged;
  bool any = false;
  for (const SearchClause& clause : query.clauses) {
    if (std::any_of(clause.either.begin(), clause.either.end(),
                    [](const SearchTerm& t) { return t.excluded || t.number; }))
      continue;
    clauseVerses.clear();
    for (const SearchTerm& term : clause.either) {
      for (size_t w = 0; w < term.words.size(); ++w) {
        const SearchWord& word = term.words[w];
        if (word.text.size() > 255 || !Postings(index, word, postings)) return false;
        if (w == 0)
          phrase.swap(postings);
        else
          Intersect(phrase, postings);
      }
      merged.clear();
      std::set_union(clauseVerses.begin(), clauseVerses.end(), phrase.begin(), phrase.end(),
                     std::back_inserter(merged));
      clauseVerses.swap(merged);
    }
    if (!any)
      result.swap(clauseVerses);
    else
      Intersect(result, clauseVerses);
    any = true;
  }
  return any;
}

// The book of the index's verse v; 0 when the index is damaged there.
int BookOfVerse(const OpenIndex& index, uint32_t v) {
  if (v >= index.verseCount) return 0;
  const int book = static_cast<unsigned char>(index.verses[size_t{v} * kVerseEntry]);
  return book >= 1 && book <= kBookCount ? book : 0;
}

void BookSizes(const OpenIndex& index, unsigned long (&bookSize)[kBookCount + 1]) {
  for (int book = 0; book <= kBookCount; ++book)
    bookSize[book] = GetU32(index.head.data() + sizeof kMagic + 4 * static_cast<size_t>(book));
}

}  // namespace

bool IsOneWordQuery(const SearchQuery& query) {
  if (query.clauses.size() != 1 || query.clauses[0].either.size() != 1) return false;
  const SearchTerm& term = query.clauses[0].either[0];
  return !term.excluded && term.words.size() == 1 && term.words[0].cased.empty() &&
         !term.words[0].possessive;
}

bool IndexCandidates(const SearchQuery& query, IndexAnswer& answer) {
  answer.verses.clear();
  OpenIndex index;
  std::vector<uint32_t> result;
  if (!Open(index) || !CandidateNumbers(index, query, result)) return false;
  BookSizes(index, answer.bookSize);
  for (uint32_t v : result) {
    const int book = BookOfVerse(index, v);
    if (book == 0) return false;
    if (book < query.FirstBook() || book > query.LastBook()) continue;
    const char* entry = index.verses.data() + size_t{v} * kVerseEntry;
    answer.verses.push_back({book, GetU32(entry + 4), GetU16(entry + 2)});
  }
  return true;
}

bool IndexVerseCounts(const SearchQuery& query, unsigned long (&counts)[kBookCount + 1],
                      unsigned long (&bookSize)[kBookCount + 1]) {
  if (!IsOneWordQuery(query)) return false;
  OpenIndex index;
  std::vector<uint32_t> result;
  if (!Open(index) || !CandidateNumbers(index, query, result)) return false;
  BookSizes(index, bookSize);
  for (unsigned long& n : counts) n = 0;
  for (uint32_t v : result) {
    const int book = BookOfVerse(index, v);
    if (book == 0) return false;
    ++counts[book];
  }
  return true;
}
