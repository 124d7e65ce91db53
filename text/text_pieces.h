// Large data files read a piece at a time: the word tags and the lexicon hold their
// records in order (verses in Bible order, numbers in order), so one record is found by
// halving the file a dozen times and reading a few KiB, never the whole file. The same
// lookups run on a text in memory for the tests and the fuzzing, which hold them to a
// reading of the whole text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text that can be read at any offset.
class TextPieces {
 public:
  virtual ~TextPieces() = default;
  virtual uint64_t Size() const = 0;
  // The bytes from `at` on, at most n of them (fewer at the end), in out. False when the
  // text cannot be read there (a read error), with out then empty.
  virtual bool Read(uint64_t at, size_t n, std::string& out) = 0;
};

// A text in memory.
class MemoryPieces : public TextPieces {
 public:
  explicit MemoryPieces(std::string_view text) : text_(text) {}
  uint64_t Size() const override { return text_.size(); }
  bool Read(uint64_t at, size_t n, std::string& out) override;

 private:
  std::string_view text_;
};

// A file of the data directory, by its DOS name, kept open while the object lives. A
// name that stands for no regular file (missing, a directory, a named pipe, a device)
// opens as an empty text, so a damaged data directory costs the lookups their answers,
// never a hang or the run. The last blocks read are kept (a few dozen KiB), so the steps
// of a lookup that fall close together read the disk once, and so do the first steps of
// the lookups after it, which halve the file at the same places.
class FilePieces : public TextPieces {
 public:
  explicit FilePieces(std::string_view name);
  ~FilePieces() override;
  FilePieces(const FilePieces&) = delete;
  FilePieces& operator=(const FilePieces&) = delete;
  bool IsOpen() const { return fd_ >= 0; }
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t at, size_t n, std::string& out) override;

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  struct Block {
    uint64_t at;
    std::string bytes;
  };
  static constexpr size_t kKeptBlocks = 16;
  std::vector<Block> blocks_;  // the newest first
};

// The offset of the first line that starts at or after `at` (0 is a line start, and so
// is every byte after an LF), or the text's size when none does.
uint64_t NextLineStart(TextPieces& text, uint64_t at);

// Where the first record whose key is not below `wanted` starts, in a text whose records
// stand in the order of their keys; nothing when every record's key is below it (or the
// text cannot be read). `recordFrom(at)` gives the start and the key of the first record
// that starts at or after `at`, or nothing when none does. It is asked about a dozen
// times for a text of some MiB.
template <typename Key, typename RecordFrom>
std::optional<uint64_t> FirstRecordNotBelow(uint64_t size, const Key& wanted,
                                            RecordFrom recordFrom) {
  // Every record that starts before lo has a key below the one wanted, and every one
  // that starts at or after hi has not; found is the first of those, once one is seen.
  // Each step halves [lo, hi) or more, so the loop ends with lo == hi, and then no
  // record starts between the last one below and found.
  uint64_t lo = 0, hi = size;
  std::optional<uint64_t> found;
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    const std::optional<std::pair<uint64_t, Key>> record = recordFrom(mid);
    if (!record || record->first >= hi) {
      // No record starts in [mid, hi): the answer, if any, starts before mid.
      hi = mid;
    } else if (record->second < wanted) {
      lo = record->first + 1;
    } else {
      found = record->first;
      hi = record->first;
    }
  }
  return found;
}
