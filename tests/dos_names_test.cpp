// Tests of DOS names resolved without regard to case, FileExists, the whole-file
// operations and the directory search.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "file_services_fixture.h"

namespace {

TEST_F(FilesTest, NamesMatchExistingPartsWithoutRegardToCase) {
  Put("kjv/GEN.txt",
      "\x1f"
      "GEN 1:1 In the beginning\r\n");
  EXPECT_EQ(ReadAllLines("KJV\\GEN.TXT"), (std::vector<std::string>{"\x1f"
                                                                    "GEN 1:1 In the beginning"}));
  EXPECT_EQ(ReadAllLines("kjv/gen.txt").size(), 1u);
  EXPECT_EQ(HostPath("KJV\\GEN.TXT"), "kjv/GEN.txt");
  EXPECT_EQ(HostPath("kjv\\\\Gen.Txt"), "kjv/GEN.txt");

  // A missing part keeps the case given: that is the name a new file gets.
  TextFile f;
  CreateText(f, "KJV\\NEW.TXT");
  Close(f);
  EXPECT_TRUE(Has("kjv/NEW.TXT"));
  EXPECT_EQ(HostPath("Kjv\\Sub\\X.TXT"), "kjv/Sub/X.TXT");
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  Put("a.txt", "lower");
  Put("A.TXT", "upper");
  EXPECT_EQ(ReadAllLines("a.txt"), std::vector<std::string>{"lower"});
  EXPECT_EQ(ReadAllLines("A.TXT"), std::vector<std::string>{"upper"});
  // No exact match: the first in byte order, the same on every run.
  EXPECT_EQ(HostPath("a.TXT"), "A.TXT");
}

// The callers upper-case what the user types, so an absolute Linux path arrives in upper
// case and must still find its directories.
TEST_F(FilesTest, UpperCasedAbsolutePathFindsTheDirectories) {
  Put("notes/Keep.txt", "kept\r\n");
  std::string upper = dir;
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadAllLines(upper + "/NOTES/KEEP.TXT"), std::vector<std::string>{"kept"});
  TextFile f;
  CreateText(f, upper + "\\NOTES\\OUT.TXT");
  WriteLine(f, "x");
  Close(f);
  EXPECT_EQ(Get("notes/OUT.TXT"), "x\r\n");
}

TEST_F(FilesTest, FileExists) {
  Put("here.txt", "");
  std::filesystem::create_directory("sub");
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("gone.txt"));
  EXPECT_FALSE(FileExists("SUB"));
  EXPECT_FALSE(FileExists("C:HERE.TXT"));
  EXPECT_TRUE(FileExists("HERE.TXT"));
  EXPECT_TRUE(FileExists("NUL"));
}

TEST_F(FilesTest, RenameRefusesAnExistingNameAndEraseRemoves) {
  Put("1.sgl", "one");
  Put("2.sgl", "two");
  EXPECT_EQ(StopCode([] { RenameFile("2.SGL", "1.SGL"); }), 5);
  EXPECT_EQ(Get("1.sgl"), "one");
  EXPECT_EQ(Get("2.sgl"), "two");
  EraseFile("1.SGL");
  EXPECT_FALSE(Has("1.sgl"));
  RenameFile("2.SGL", "1.sgl");
  EXPECT_EQ(Get("1.sgl"), "two");
  EXPECT_FALSE(Has("2.sgl"));
  EXPECT_EQ(StopCode([] { RenameFile("9.SGL", "8.SGL"); }), 2);
  EXPECT_EQ(StopCode([] { EraseFile("9.SGL"); }), 2);
  EXPECT_EQ(TryEraseFile("1.SGL"), 0);
  EXPECT_FALSE(Has("1.sgl"));
}

TEST_F(FilesTest, ReplaceFilePutsTheScratchInPlace) {
  Put("sorvel.cfg", "old\r\n");
  TextFile f;
  CreateText(f, "~tmp~");
  WriteLine(f, "new");
  CloseDurably(f);
  ReplaceFile("~tmp~", "SORVEL.CFG");
  EXPECT_EQ(Get("sorvel.cfg"), "new\r\n");
  EXPECT_FALSE(Has("~tmp~"));
  // A target that does not exist yet is simply created.
  Put("temp", "list\r\n");
  ReplaceFile("TEMP", "sorvel.sgl");
  EXPECT_EQ(Get("sorvel.sgl"), "list\r\n");
  EXPECT_EQ(StopCode([] { ReplaceFile("~tmp~", "sorvel.cfg"); }), 2);
  EXPECT_EQ(Get("sorvel.cfg"), "new\r\n");
}

TEST_F(FilesTest, FindFirstAndNextListMatchingNormalFilesInOrder) {
  for (const char* name : {"3.csg", "12.CSG", "1.csgx", "a.sgl", ".hidden.csg"}) Put(name, "");
  std::filesystem::create_directory("dir.csg");
  std::filesystem::create_directory("sub");
  Put("sub/4.csg", "");
  FindState state;
  std::string name;
  std::vector<std::string> found;
  for (bool more = FindFirst("*.CSG", state, name); more; more = FindNext(state, name))
    found.push_back(name);
  EXPECT_EQ(found, (std::vector<std::string>{"12.CSG", "3.csg"}));

  EXPECT_TRUE(FindFirst("?.c?g", state, name));
  EXPECT_EQ(name, "3.csg");
  EXPECT_FALSE(FindNext(state, name));
  EXPECT_FALSE(FindFirst("*.XYZ", state, name));
  found.clear();
  for (bool more = FindFirst("*.*", state, name); more; more = FindNext(state, name))
    found.push_back(name);
  EXPECT_EQ(found, (std::vector<std::string>{"1.csgx", "12.CSG", "3.csg", "a.sgl"}));
}
}  // namespace
