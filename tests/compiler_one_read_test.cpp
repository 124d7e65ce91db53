// The compiler reads each book file once per compile and searches the lines it keeps.
// These tests hold its compiled documents against the plain search that reads the book
// file afresh for every reference, line by line through the file services, on the real
// book files of the built data directory and on book files of unusual shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_services.h"
#include "console/helpers.h"
#include "guide_fixture.h"
#include "guides/compiler.h"
#include "guides/guide_list.h"
#include "shell/globals.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = fs::path(SORVEL_BUILD_DIR) / "data";

std::string HostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- The plain search: every reference reads its book from the start ----

enum State { kSeeking, kCopying, kStopSeen, kDone };

bool Carries(const std::string& line, std::string_view ref) {
  return !line.empty() && line[0] == 31 && std::string_view(line).substr(1).starts_with(ref);
}

bool IsVerse(const std::string& line) {
  return !line.empty() && line[0] == 31;
}

// Appends to `out` what one reference copies, as CR LF lines; false for a missing book.
bool PlainReference(const std::string& source, std::string& out) {
  const std::string ref = UpperText(source);
  const std::string name = "kjv\\" + ref.substr(0, 3) + ".txt";
  if (!FileExists(name)) return false;
  const size_t dash = ref.find('-');
  const bool range = dash != std::string::npos;
  const std::string start = ref.substr(0, dash);
  std::string stop = start;
  if (range) {
    const size_t colon = start.find(':');
    stop = (colon == std::string::npos ? "" : start.substr(0, colon + 1)) + ref.substr(dash + 1);
  }
  TextFile book;
  OpenRead(book, name);
  State state = kSeeking;
  while (state != kDone && !AtEnd(book)) {
    const std::string line = ReadLine(book, 255);
    bool write = false;
    if (state == kSeeking) {
      write = Carries(line, start);
      if (write) state = kCopying;
    } else if (!range) {
      write = !IsVerse(line);
      if (!write) state = kDone;
    } else if (Carries(line, stop)) {
      write = true;
      state = kStopSeen;
    } else if (IsVerse(line)) {
      write = state == kCopying;
      if (!write) state = kDone;
    } else {
      write = true;
    }
    if (write) out += line + "\r\n";
  }
  Close(book);
  return true;
}

// The whole compiled document of guide n by the plain search.
std::string PlainCompile(int n, const std::string& title, const std::vector<std::string>& source) {
  const std::string sep = std::string(" ") + static_cast<char>(255) + "\r\n";
  const std::string header =
      "     [Sorvel Study Guide #" + std::to_string(n) + ": " + title + "]\r\n";
  std::string out = header + "     TOP OF FILE\r\n" + sep;
  for (const std::string& raw : source) {
    std::string line = TrimRight(raw);
    if (line.empty()) continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos)
        line += ']';
      else
        line.resize(close + 1);
      if (line.size() > 2) out += sep + "     " + line + "\r\n" + sep;
    } else if (!PlainReference(line, out)) {
      ADD_FAILURE() << "missing book for " << line;
    }
  }
  return out + sep + "     END OF FILE\r\n" + header;
}

class CompilerOneReadTest : public GuideTest {
 protected:
  // Guide 1 compiled by CompileGuide, against the plain search of `plainSource` (the
  // same source unless given).
  void ExpectSameAsPlainSearch(const std::vector<std::string>& source,
                               const std::vector<std::string>& plainSource = {}) {
    PutGuides({{"One read", source}});
    LoadGuideList();
    KeepCompiled = true;
    CurrentGuide = 1;
    CompileGuide();
    ASSERT_EQ(CompiledGuide, 1);
    const std::string compiled = Get("1.csg");
    const std::string plain =
        PlainCompile(1, "One read", plainSource.empty() ? source : plainSource);
    ASSERT_EQ(compiled.size(), plain.size());
    EXPECT_TRUE(compiled == plain);  // not EXPECT_EQ: megabytes would be printed
  }

  // The real book files, for the guides below.
  void PutRealBooks() {
    ASSERT_TRUE(fs::exists(kDataDir / "kjv" / "GEN.txt")) << "build the data directory first";
    for (const auto& entry : fs::directory_iterator(kDataDir / "kjv"))
      Put("kjv/" + entry.path().filename().string(), HostFile(entry.path()));
  }

  // "GEN 1:1-", "GEN 2:1-", ... for every chapter of every real book, in book order.
  std::vector<std::string> EveryChapter() {
    std::vector<std::string> source;
    std::ifstream list(kDataDir / "sorvel.bkl");
    std::string entry;
    while (std::getline(list, entry) && entry.size() >= 3) {
      const std::string code = entry.substr(0, 3);
      const std::string text = HostFile(kDataDir / "kjv" / (code + ".txt"));
      int chapters = 0;
      for (size_t at = text.find("\x1f" + code + " "); at != std::string::npos;
           at = text.find("\x1f" + code + " ", at + 1))
        chapters = std::max(chapters, std::atoi(text.c_str() + at + 5));
      for (int c = 1; c <= chapters; ++c) source.push_back(code + " " + std::to_string(c) + ":1-");
    }
    return source;
  }
};

TEST_F(CompilerOneReadTest, TheWholeBibleChapterByChapter) {
  PutRealBooks();
  const std::vector<std::string> source = EveryChapter();
  ASSERT_EQ(source.size(), 1189u);
  ExpectSameAsPlainSearch(source);
}

// References that come back to a book, go backwards in it, repeat themselves, and hit
// the search's odd corners (prefix matches, stops never found, ends of books), mixed
// with headings and other books.
TEST_F(CompilerOneReadTest, TrickyReferencesIntoTheRealBooks) {
  PutRealBooks();
  ExpectSameAsPlainSearch({
      "PSA 150:1-",  "PSA 1:1",   "[Psalms again]", "PSA 150:1-",  "psa 119:176", "PSA 119",
      "PSA",         "GEN 1:5-1", "GEN 1:30-2:3",   "GEN 1-2",     "GEN 1:5-5",   "GEN 1:1 - 5",
      "GEN 51:1",    "REV 22:21", "REV 22:20-",     "REV 22:21-",  "JOH 3:16",    "1JO 5:7-8",
      "GEN 50:26",   "OBA 1:1-",  "EST 8:9",        "PSA 117:1-2", "GEN 1:1",     "JUD 1:25",
      "JUD 1:24-25", "GEN 9:9-",  "[Last]B]",       "MAT 1:1-17",  "MAT 1:1",     "REV 1",
  });
}

// The sample guides that come with the data compile byte for byte as the plain search
// of their lines gives them.
TEST_F(CompilerOneReadTest, TheSampleGuides) {
  PutRealBooks();
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("guide " + std::to_string(n));
    std::ifstream in(kDataDir / (std::to_string(n) + ".sgl"));
    ASSERT_TRUE(in) << "build the data directory first";
    std::vector<std::string> source;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      source.push_back(line);
    }
    ASSERT_GT(source.size(), 2u);
    Remove("1.csg");
    ExpectSameAsPlainSearch(source);
  }
}

// References written as people write them compile as the book list's form that means
// the same: a chapter alone the whole chapter, a book alone the whole book, a range or
// list its verses.
TEST_F(CompilerOneReadTest, ReferencesAsPeopleWriteThem) {
  PutRealBooks();
  std::vector<std::string> wholeGenesis;
  for (int c = 1; c <= 50; ++c) wholeGenesis.push_back("GEN " + std::to_string(c) + ":1-");
  std::vector<std::string> plain = {"JOH 3:16", "JOH 3:16", "1CO 13:4-7", "PSA 23:1-",
                                    "JUD 1:3",  "JUD 1:1-", "SON 2:1",    "REV 22:21"};
  plain.insert(plain.end(), wholeGenesis.begin(), wholeGenesis.end());
  for (const char* line : {"JOH 3:16-18", "[Heading]", "JOH 3:16", "3JO 1:4", "PHM 1:25",
                           "PSA 119:176", "GEN 1:1-", "GEN 2:1-3", "JOH 3:16", "JOH 3:18",
                           "MAT 5:3-12", "MAT 6:9-13", "COL 4:18", "1TH 1:1", "JOH 3:16-"})
    plain.push_back(line);
  ExpectSameAsPlainSearch(
      {"John 3:16",   "JHN 3:16",          "1 Cor 13:4-7",      "Psalm 23",         "Jude 3",
       "Jude",        "song of songs 2:1", "Revelations 22:21", "genesis",          "jn3:16-18",
       "[Heading]",   "JOHN 3:16",         "III John 4",        "Philemon 1:25",    "Ps 119:176",
       "Gen 1:1-2:3", "John 3:16,18",      "Mt 5:3-12; 6:9-13", "Col 4:18-1Th 1:1", "Jn 3:16-"},
      plain);
}

// A reference written as people write it names verses, not a prefix of the book files'
// references: a range past the end of its chapter stops there (the code form's search
// would run on to the end of the book, since no verse carries its stop).
TEST_F(CompilerOneReadTest, ARangePastTheEndOfItsChapterStopsThere) {
  PutRealBooks();
  ExpectSameAsPlainSearch({"Ps 23:5-10", "John 21:24-99", "ps 119:9-10"},
                          {"PSA 23:5-6", "JOH 21:24-25", "PSA 119:9-10"});
}

// Book files written by hand: a line longer than 255 characters (the rest skipped),
// lines ended by CR alone and LF alone, blank and marker-less lines, a Ctrl-Z that ends
// the file early, and a file of no lines at all.
TEST_F(CompilerOneReadTest, BookFilesOfUnusualShape) {
  const std::string longLine = "\x1fODD 1:2 " + std::string(300, 'x') + " end";
  Put("kjv/ODD.txt", "\x1fODD 1:1 first\r\n continued\r\n" + longLine + "\r\n\r\n" +
                         "\x1fODD 1:3 by CR\r text\r\x1fODD 1:4 by LF\n more\n" +
                         "\x1fODD 1:10 ten\r\n\x1fODD 2:1 two\r\n\x1a\x1fODD 2:2 hidden\r\n");
  Put("kjv/NIL.txt", "");
  ExpectSameAsPlainSearch({"ODD 1:2", "ODD 1:1-", "ODD 1:3-4", "ODD 1:1", "ODD 2:2", "ODD 2:1-",
                           "ODD 1:4", "NIL 1:1", "ODD 1:2-3", "ODD"});
}

}  // namespace
