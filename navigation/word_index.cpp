// The word index file, built on the machine that uses it (numbers are in its byte order):
//
//   "SORVWDX3"                      8 bytes
//   books                           67 x 24 bytes (book 0 unused; all 0 for no file):
//                                   uint32 file size, uint32 text size, uint64
//                                   modification time (ns), uint64 checksum of the text
//   verse count V, then V entries   uint32; each uint8 book, uint8 0, uint16 length,
//                                   uint32 offset (the verse's lines in the book's text
//                                   as the book reader gives it, each line ended by CR
//                                   LF: for the data set's files, the file's own bytes)
//   word count W, table size T      uint32, uint32
//   word table                      T bytes: per word, sorted bytewise: uint8 length, the
//                                   word, uint32 first posting, uint32 number of postings,
//                                   uint32 checksum of its postings' bytes
//   head checksum                   uint64, of every byte from the books to here
//   postings                        uint32 verse numbers (0-based, Bible order), each
//                                   word's in rising order, the words' one after another
//
// A search reads the head, the verse table and the word table (some 500 KiB for the
// whole Bible) and then only the postings of its own words. Before any of it is used,
// every count is held against the file's size, every verse against its book's size and
// the verses before it, every word against the word before it and every posting list
// against its place, its checksum and the verse count; the head's checksum covers the
// rest. A damaged index (a disk error, a cut copy, a stray write) is then passed over
// whole, and the search reads the books, with the same answer: a partly trusted index
// would lose verses or hand them on out of order.
//
// The words are the text's words as the search splits them, and also each run of words
// that hyphens join, run together ("lovingkindness" for "loving-kindness"), which the
// search finds as one word spelt either way. (An index of an earlier form is not used.)
//
// The book files are data that only `make data` writes, and it writes the index after
// them. A book whose size differs from the one recorded is read and searched verse by
// verse; so is one whose size is the same but whose modification time differs, unless
// its text still has the checksum recorded (a copy of the data directory keeps its
// index useful).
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

constexpr char kMagic[8] = {'S', 'O', 'R', 'V', 'W', 'D', 'X', '3'};
constexpr size_t kStampSize = 24;
constexpr size_t kStampsAt = sizeof kMagic;
constexpr size_t kHeadSize = kStampsAt + kStampSize * (kBookCount + 1) + 4;
constexpr size_t kVerseEntry = 8;
constexpr size_t kWordEntryTail = 12;  // first posting, number of postings, checksum

void PutU32(std::string& out, uint32_t v) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

void PutU64(std::string& out, uint64_t v) {
  out.append(reinterpret_cast<const char*>(&v), 8);
}

uint32_t GetU32(const char* at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}

uint64_t GetU64(const char* at) {
  uint64_t v;
  memcpy(&v, at, 8);
  return v;
}

uint16_t GetU16(const char* at) {
  uint16_t v;
  memcpy(&v, at, 2);
  return v;
}

// A checksum of bytes, eight at a time, for finding damage (not for defeating a forger):
// each step is one-to-one in the sum so far, so a change in any one eight-byte word
// always shows.
class Checksum {
 public:
  void Add(std::string_view bytes) {
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) Step(GetU64(bytes.data() + i));
    uint64_t rest = 0;
    if (i < bytes.size()) memcpy(&rest, bytes.data() + i, bytes.size() - i);
    Step(rest ^ (uint64_t{bytes.size() - i} << 56));
    Step(bytes.size());
  }
  uint64_t Value() const { return sum_ ^ (sum_ >> 29); }
  uint32_t Short() const { return static_cast<uint32_t>(Value() ^ (Value() >> 32)); }

 private:
  void Step(uint64_t word) {
    sum_ = (sum_ ^ word) * 0x100000001b3ULL;
    sum_ ^= sum_ >> 32;
  }
  uint64_t sum_ = 0xcbf29ce484222325ULL;
};

uint64_t ChecksumOf(std::string_view bytes) {
  Checksum sum;
  sum.Add(bytes);
  return sum.Value();
}

uint32_t ShortChecksumOf(std::string_view bytes) {
  Checksum sum;
  sum.Add(bytes);
  return sum.Short();
}

uint64_t Nanoseconds(const struct timespec& t) {
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Opens a host path for reading when it is a regular file, with its size; -1 otherwise.
// A named pipe or a device put where the index belongs must not hold the search up, so
// the open does not wait and anything but a regular file is closed again at once.
int OpenRegularFile(const std::string& hostPath, uint64_t& size) {
  if (hostPath.empty()) return -1;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

bool ReadAt(int fd, std::string& into, size_t size, uint64_t at) {
  into.resize(size);
  size_t have = 0;
  while (have < size) {
    const ssize_t got = pread(fd, into.data() + have, size - have, static_cast<off_t>(at + have));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    have += static_cast<size_t>(got);
  }
  return true;
}

BookStamp StampAt(const char* at) {
  return {GetU32(at), GetU32(at + 4), GetU64(at + 8), GetU64(at + 16)};
}

// The index as a search needs it: the head, the verse table and the word table, with
// the file kept open for the postings.
struct OpenIndex {
  int fd = -1;
  uint64_t fileSize = 0;
  std::string front;  // the file up to the postings
  std::string_view verses, table;
  uint32_t verseCount = 0, wordCount = 0;
  uint64_t postingsAt = 0;
  std::vector<std::string_view> words;  // into table, sorted
  std::vector<const char*> entries;     // each word's first posting, count and checksum
  BookStamp books[kBookCount + 1];
  ~OpenIndex() {
    if (fd >= 0) close(fd);
  }
};

// Every verse names a book, lies inside that book's text after the verse before it, and
// the books come in their order.
bool VersesHold(const OpenIndex& index) {
  int lastBook = 0;
  uint64_t lastEnd = 0;
  for (size_t v = 0; v < index.verseCount; ++v) {
    const char* entry = index.verses.data() + v * kVerseEntry;
    const int book = static_cast<unsigned char>(entry[0]);
    const uint32_t length = GetU16(entry + 2), offset = GetU32(entry + 4);
    if (book < 1 || book > kBookCount || book < lastBook || length == 0) return false;
    if (book != lastBook) lastEnd = 0;
    if (offset < lastEnd || uint64_t{offset} + length > index.books[book].textSize) return false;
    lastBook = book;
    lastEnd = uint64_t{offset} + length;
  }
  return true;
}

// The word table: words of at least one byte in strictly rising order, each word's
// postings following the word before's, and all of them filling the file to its end.
bool WordsHold(OpenIndex& index) {
  if (index.wordCount > index.table.size() / (2 + kWordEntryTail)) return false;
  index.words.reserve(index.wordCount);
  index.entries.reserve(index.wordCount);
  uint64_t next = 0;
  for (size_t p = 0; p < index.table.size();) {
    const size_t n = static_cast<unsigned char>(index.table[p]);
    if (n == 0 || p + 1 + n + kWordEntryTail > index.table.size()) return false;
    const std::string_view word(index.table.data() + p + 1, n);
    if (!index.words.empty() && !(index.words.back() < word)) return false;
    const char* entry = index.table.data() + p + 1 + n;
    const uint32_t count = GetU32(entry + 4);
    if (GetU32(entry) != next || count == 0 || index.words.size() == index.wordCount) return false;
    next += count;
    index.words.push_back(word);
    index.entries.push_back(entry);
    p += 1 + n + kWordEntryTail;
  }
  return index.words.size() == index.wordCount && index.postingsAt + next * 4 == index.fileSize;
}

bool Open(OpenIndex& index, const Translation& translation) {
  const std::string path = HostPath(translation.wordIndex);
  if (path.empty()) return false;
  index.fd = OpenRegularFile(path, index.fileSize);
  if (index.fd < 0) return false;
  // Every size read is held against what is left of the file before anything of that
  // size is read or made.
  const uint64_t size = index.fileSize;
  std::string head;
  if (size < kHeadSize + 8 + 8 || !ReadAt(index.fd, head, kHeadSize, 0) ||
      memcmp(head.data(), kMagic, 8) != 0)
    return false;
  index.verseCount = GetU32(head.data() + kHeadSize - 4);
  if (index.verseCount > (size - kHeadSize - 16) / kVerseEntry) return false;
  const uint64_t countsAt = kHeadSize + uint64_t{index.verseCount} * kVerseEntry;
  std::string counts;
  if (!ReadAt(index.fd, counts, 8, countsAt)) return false;
  index.wordCount = GetU32(counts.data());
  const uint64_t tableAt = countsAt + 8, tableSize = GetU32(counts.data() + 4);
  if (tableSize > size - tableAt - 8) return false;
  // The head, the verse and the word tables and the head's checksum, in one read.
  index.postingsAt = tableAt + tableSize + 8;
  if (!ReadAt(index.fd, index.front, index.postingsAt, 0)) return false;
  const std::string_view front(index.front);
  index.verses = front.substr(kHeadSize, countsAt - kHeadSize);
  index.table = front.substr(tableAt, tableSize);
  if (ChecksumOf(front.substr(kStampsAt, tableAt + tableSize - kStampsAt)) !=
      GetU64(index.front.data() + tableAt + tableSize))
    return false;
  for (int book = 0; book <= kBookCount; ++book)
    index.books[book] =
        StampAt(index.front.data() + kStampsAt + kStampSize * static_cast<size_t>(book));
  return VersesHold(index) && WordsHold(index);
}

// The verses holding the word (or, for a prefix, any word it begins), in rising order.
// False when a list read does not have its checksum or is not rising verse numbers.
bool Postings(const OpenIndex& index, const SearchWord& word, std::vector<uint32_t>& out) {
  out.clear();
  auto it = std::lower_bound(index.words.begin(), index.words.end(), std::string_view(word.text));
  std::vector<uint32_t> one, merged;
  std::string bytes;
  for (; it != index.words.end(); ++it) {
    if (word.prefix ? !it->starts_with(word.text) : *it != word.text) break;
    const char* entry = index.entries[static_cast<size_t>(it - index.words.begin())];
    const uint32_t first = GetU32(entry), count = GetU32(entry + 4);
    if (!ReadAt(index.fd, bytes, size_t{count} * 4, index.postingsAt + uint64_t{first} * 4) ||
        ShortChecksumOf(bytes) != GetU32(entry + 8))
      return false;
    one.resize(count);
    memcpy(one.data(), bytes.data(), bytes.size());
    for (size_t i = 0; i < count; ++i)
      if (one[i] >= index.verseCount || (i > 0 && one[i] <= one[i - 1])) return false;
    merged.clear();
    std::set_union(out.begin(), out.end(), one.begin(), one.end(), std::back_inserter(merged));
    out.swap(merged);
    if (!word.prefix) break;
  }
  return true;
}

// Where the parts of an index's bytes stand, read from the bytes themselves; false for
// bytes that are no index or are cut short.
bool FindParts(const std::string& bytes, size_t& tableAt, size_t& tableSize) {
  if (bytes.size() < kHeadSize + 8 || memcmp(bytes.data(), kMagic, 8) != 0) return false;
  const uint64_t verses = GetU32(bytes.data() + kHeadSize - 4);
  if (verses > (bytes.size() - kHeadSize - 8) / kVerseEntry) return false;
  const size_t countsAt = kHeadSize + verses * kVerseEntry;
  tableAt = countsAt + 8;
  tableSize = GetU32(bytes.data() + countsAt + 4);
  return tableSize + 8 <= bytes.size() - tableAt;
}

}  // namespace

void SealWordIndex(std::string& bytes) {
  size_t tableAt = 0, tableSize = 0;
  if (!FindParts(bytes, tableAt, tableSize)) return;
  const size_t postingsAt = tableAt + tableSize + 8;
  for (size_t p = tableAt; p < tableAt + tableSize;) {
    const size_t n = static_cast<unsigned char>(bytes[p]);
    const size_t entry = p + 1 + n;
    if (entry + kWordEntryTail > tableAt + tableSize) break;
    const uint64_t first = GetU32(bytes.data() + entry), count = GetU32(bytes.data() + entry + 4);
    if (first * 4 + count * 4 <= bytes.size() - postingsAt) {
      const uint32_t sum = ShortChecksumOf(
          std::string_view(bytes).substr(postingsAt + first * 4, static_cast<size_t>(count) * 4));
      memcpy(bytes.data() + entry + 8, &sum, 4);
    }
    p = entry + kWordEntryTail;
  }
  const uint64_t sum =
      ChecksumOf(std::string_view(bytes).substr(kStampsAt, tableAt + tableSize - kStampsAt));
  memcpy(bytes.data() + tableAt + tableSize, &sum, 8);
}

BookMatch MatchBook(const BookStamp& stamp, const std::string& name) {
  const std::string path = name.empty() ? std::string() : HostPath(name);
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0)
    return stamp.fileSize == 0 ? BookMatch::kSame : BookMatch::kChanged;
  if (stamp.fileSize == 0 || !S_ISREG(info.st_mode) ||
      static_cast<uint64_t>(info.st_size) != stamp.fileSize)
    return BookMatch::kChanged;
  return Nanoseconds(info.st_mtim) == stamp.modified ? BookMatch::kSame : BookMatch::kBytesDecide;
}

bool SameBytes(const BookStamp& stamp, const BookText& book) {
  return book.text.size() == stamp.textSize && ChecksumOf(book.text) == stamp.checksum;
}

bool WriteWordIndex(const Translation& translation, std::string& error) {
  std::string head(kMagic, sizeof kMagic);
  std::string verseTable;
  std::unordered_map<std::string, std::vector<uint32_t>> postings;
  uint32_t verseCount = 0;
  BookText text;
  std::string words, lowered, compound;
  std::vector<VerseWord> split;
  head.append(kStampSize, '\0');
  for (int book = 1; book <= kBookCount; ++book) {
    const std::string name = BookFileName(translation, book);
    const std::string path = HostPath(name);
    struct stat info;
    if (!TryReadBookText(translation, name, book, text) || stat(path.c_str(), &info) != 0 ||
        info.st_size == 0) {
      head.append(kStampSize, '\0');
      continue;
    }
    if (static_cast<uint64_t>(info.st_size) > UINT32_MAX || text.text.size() > UINT32_MAX) {
      error = "the book file of " + BookAt(book).code + " is too large for the word index";
      return false;
    }
    PutU32(head, static_cast<uint32_t>(info.st_size));
    PutU32(head, static_cast<uint32_t>(text.text.size()));
    PutU64(head, Nanoseconds(info.st_mtim));
    PutU64(head, ChecksumOf(text.text));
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
    PutU32(table, 0);  // the checksum, set by the seal
    for (uint32_t v : list) PutU32(lists, v);
    next += static_cast<uint32_t>(list.size());
  }
  std::string file = head + verseTable;
  PutU32(file, static_cast<uint32_t>(sorted.size()));
  PutU32(file, static_cast<uint32_t>(table.size()));
  file += table;
  PutU64(file, 0);  // the head's checksum, set by the seal
  file += lists;
  SealWordIndex(file);

  // Written under a scratch name and renamed, so a search never reads half an index.
  const std::string target = HostPath(translation.wordIndex);
  const std::string scratch = target + ".new";
  const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  for (size_t done = 0; ok && done < file.size();) {
    const ssize_t put = write(fd, file.data() + done, file.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (ok && rename(scratch.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    error = "cannot write " + target + ": " + std::strerror(errno);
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

// The book of the index's verse v (checked when the index was opened).
int BookOfVerse(const OpenIndex& index, uint32_t v) {
  return static_cast<unsigned char>(index.verses[size_t{v} * kVerseEntry]);
}

void CopyBooks(const OpenIndex& index, BookStamp (&books)[kBookCount + 1]) {
  std::copy(std::begin(index.books), std::end(index.books), std::begin(books));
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
  if (!Open(index, *query.translation) || !CandidateNumbers(index, query, result)) return false;
  CopyBooks(index, answer.books);
  for (uint32_t v : result) {
    const int book = BookOfVerse(index, v);
    if (book < query.FirstBook() || book > query.LastBook()) continue;
    const char* entry = index.verses.data() + size_t{v} * kVerseEntry;
    answer.verses.push_back({book, GetU32(entry + 4), GetU16(entry + 2)});
  }
  return true;
}

bool IndexVerseCounts(const SearchQuery& query, unsigned long (&counts)[kBookCount + 1],
                      BookStamp (&books)[kBookCount + 1]) {
  if (!IsOneWordQuery(query)) return false;
  OpenIndex index;
  std::vector<uint32_t> result;
  if (!Open(index, *query.translation) || !CandidateNumbers(index, query, result)) return false;
  CopyBooks(index, books);
  for (unsigned long& n : counts) n = 0;
  for (uint32_t v : result) ++counts[BookOfVerse(index, v)];
  return true;
}
