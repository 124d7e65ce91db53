// Reading SWORD modules: mod2imp's records, the Bible keys, the errors when a module
// cannot be read (against stand-ins for mod2imp), and the private module tree.
#include "data/builder/sword_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the reading of modules in two ways. Plain tests hand text straight to the record and key
// parsers, while the StandInTest fixtures write a shell script named mod2imp, put its directory
// first on PATH and run the export functions against it. Each of those tests thus chooses the
// output, error output and exit status that the code under test meets, and has to call StandIn
// before it exports. PATH belongs to the whole process, so SetUp saves it and TearDown puts it
// back.
TEST(ModuleRecords, SplitAtTheKeyLines) {
  const std::vector<SwordRecord> records = ParseModuleRecords(
      "ignored before the first key\n"
      "$$$[ Module Heading ]\n"
      "\n"
      "$$$Genesis 1:1\n"
      "In the beginning\n"
      "$$$Revelation of John 22:21\n"
      "The grace\r\n"
      "be with you all.\n"
      "\n"
      "$$$III John 1:15\n"
      "\n"
      "$$$00025\n"
      "last, without a line end");
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].key, "[ Module Heading ]");
  EXPECT_EQ(records[0].text, "");
  EXPECT_EQ(records[1].key, "Genesis 1:1");
  EXPECT_EQ(records[1].text, "In the beginning");
  // The CR of "The grace\r\n" goes, and so do the line ends before the next key, the blank line
  // included; the newline between the two lines of text stays.
  EXPECT_EQ(records[2].text, "The grace\nbe with you all.");
  EXPECT_EQ(records[3].key, "III John 1:15");
  EXPECT_EQ(records[3].text, "");
  EXPECT_EQ(records[4].key, "00025");
  // The end of the input closes the last record just as another key line would.
  EXPECT_EQ(records[4].text, "last, without a line end");
}

// A verse of nullopt means that the key has to be turned down.
struct KeyCase {
  std::string key;
  std::optional<VerseId> verse;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase;
// failures then show the key itself.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.key;
}

class ModuleVerseKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ModuleVerseKeyTest, NamesTheVerse) {
  EXPECT_EQ(ParseModuleVerseKey(GetParam().key), GetParam().verse);
}

// Chapter and verse 0 are accepted, so "Psalms 3:0" gives {19, 3, 0}, while a key without a verse,
// a chapter that is no number or a book name in small letters gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleVerseKeyTest,
    testing::Values(KeyCase{"Genesis 1:1", VerseId{1, 1, 1}},
                    KeyCase{"I Samuel 3:4", VerseId{9, 3, 4}},
                    KeyCase{"II Samuel 20:26", VerseId{10, 20, 26}},
                    KeyCase{"Song of Solomon 2:1", VerseId{22, 2, 1}},
                    KeyCase{"III John 1:15", VerseId{64, 1, 15}},
                    KeyCase{"Revelation of John 22:21", VerseId{66, 22, 21}},
                    KeyCase{"Psalms 3:0", VerseId{19, 3, 0}},
                    KeyCase{"Genesis 0:0", VerseId{1, 0, 0}}, KeyCase{"Tobit 1:1", std::nullopt},
                    KeyCase{"[ Testament 1 Heading ]", std::nullopt},
                    KeyCase{"Genesis 1", std::nullopt}, KeyCase{"Genesis x:1", std::nullopt},
                    KeyCase{"genesis 1:1", std::nullopt}, KeyCase{"00025", std::nullopt}));

TEST(ModuleVerseKey, EveryBookNameReadsBack) {
  // The parser must not check the chapter against the book: Obadiah and Jude have a single
  // chapter, yet "2:3" has to read back for them too.
  for (int b = 1; b <= 66; ++b)
    EXPECT_EQ(ParseModuleVerseKey(std::string(ModuleBookName(b)) + " 2:3"), (VerseId{b, 2, 3}))
        << ModuleBookName(b);
}

// A scratch directory with a stand-in mod2imp first on PATH.
class StandInTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    dir_ =
        fs::temp_directory_path() / ("sorvel-sword-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    // The name of a parameterized test contains a slash, so more than one level may have to be
    // made.
    fs::create_directories(dir_ / "bin");
    // getenv gives null for an unset variable, which a std::string must not be built from.
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  void StandIn(const std::string& script) {
    const fs::path p = dir_ / "bin" / "mod2imp";
    // The temporary stream closes the file at the end of this statement; the script has to be
    // complete and no longer open for writing before it is run.
    std::ofstream(p) << "#!/bin/sh\n" << script << "\n";
    fs::permissions(p, fs::perms::owner_all);
  }
  // Gives the message of the ModuleError, or "no error", which holds none of the texts the callers
  // search for, so an export that wrongly succeeds fails their checks. Other exceptions pass
  // through and fail the test.
  std::string ErrorOf(const ModuleSource& source) {
    try {
      ExportModule(source);
    } catch (const ModuleError& e) {
      return e.what();
    }
    return "no error";
  }
  fs::path dir_;
  std::string oldPath_;
};

TEST_F(StandInTest, GivesTheRecordsAndPassesThePrivateTree) {
  // The shell sees \$\$\$$1 and prints three dollar signs and its first argument, so the record's
  // key shows which module name was passed, and its text which SWORD_PATH the script saw.
  StandIn("echo \"\\$\\$\\$$1\"; echo \"path=$SWORD_PATH\"");
  std::vector<SwordRecord> r = ReadModule({"MHCC", "sword-comm-mhcc", dir_ / "tree"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].key, "MHCC");
  EXPECT_EQ(r[0].text, "path=" + (dir_ / "tree").string());
  // Without a tree, a SWORD_PATH of the caller's environment is not passed on either.
  setenv("SWORD_PATH", "/elsewhere", 1);
  r = ReadModule({"KJV", "sword-text-kjv", {}});
  // Unset before the assertions, since a failed ASSERT leaves the test at once and the variable
  // would stay for later tests.
  unsetenv("SWORD_PATH");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].text, "path=");
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct FailureCase {
  const char* name;
  std::string script;
  std::string expected;  // a part of the message
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only GetParam; TestWithParam would bring in testing::Test a second time,
// beside the one from StandInTest.
class ModuleFailureTest : public StandInTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(ModuleFailureTest, StopsWithAMessageNamingThePackage) {
  StandIn(GetParam().script);
  const std::string message = ErrorOf({"engWEB2015eb", "sword-text-web", {}});
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
  EXPECT_NE(message.find("sword-text-web"), std::string::npos) << message;
}

// An exit status of 0 is not enough: no output at all is an error, and so is anything on the error
// output, even beside a well-formed record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleFailureTest,
    testing::Values(
        FailureCase{"notInstalled", "echo \"mod2imp: Couldn't find module: $1\" >&2; exit 255",
                    "the SWORD module engWEB2015eb cannot be read (mod2imp: Couldn't find module"},
        FailureCase{"silentNothing", "exit 0", "the SWORD module engWEB2015eb cannot be read"},
        // The shipped configuration of a module that names the wrong driver: mod2imp
        // succeeds, with errors on the side and wrong text.
        FailureCase{"complains", "echo '$$$Genesis 1:1'; echo 'Error reading ulCompOffset' >&2",
                    "reported \"Error reading ulCompOffset\""}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST_F(StandInTest, ExportsSeveralAtOnceInOrderAndStopsAtTheFirstError) {
  StandIn(
      "case $1 in bad*) echo \"mod2imp: Couldn't find module: $1\" >&2; exit 255;; esac; "
      "echo \"\\$\\$\\$$1\"");
  EXPECT_EQ(ExportModules({{"one", "p1", {}}, {"two", "p2", {}}}),
            (std::vector<std::string>{"$$$one\n", "$$$two\n"}));
  try {
    // Both bad modules fail, and the message must name bad1, the first in the order of the list.
    ExportModules({{"one", "p1", {}}, {"bad1", "p2", {}}, {"bad2", "p3", {}}});
    ADD_FAILURE() << "no error";
  } catch (const ModuleError& e) {
    EXPECT_NE(std::string(e.what()).find("bad1"), std::string::npos) << e.what();
  }
}

TEST_F(StandInTest, NamesLibswordUtilsWhenModToImpIsMissing) {
  setenv("PATH", (dir_ / "bin").string().c_str(), 1);  // an empty bin/: no mod2imp at all
  EXPECT_NE(ErrorOf({"Nave", "sword-dict-naves", {}}).find("libsword-utils"), std::string::npos);
}

TEST_F(StandInTest, PrivateTreeHoldsTheCorrectedConfigurationAndTheModulesFiles) {
  const fs::path root = dir_ / "sword";
  fs::create_directories(root / "mods.d");
  fs::create_directories(root / "modules/comments/zcom/mhcc");
  std::ofstream(root / "modules/comments/zcom/mhcc/data") << "bytes";
  std::ofstream(root / "mods.d/other.conf") << "[Other]\nDataPath=./modules/other/\n";
  std::ofstream(root / "mods.d/mhcc.conf")
      << "[MHCC]\nDataPath=./modules/comments/zcom/mhcc/\nModDrv=zCom4\nEncoding=UTF-8\n";
  // Asked for in small letters here and in capitals below, the module is found in mhcc.conf both
  // times.
  EXPECT_EQ(FindModuleConf(root, "mhcc"), root / "mods.d/mhcc.conf");

  const fs::path tree =
      MakeModuleTree(dir_ / "tree", root, "MHCC", {{"ModDrv", "zCom"}, {"BlockType", "BOOK"}});
  std::ifstream conf(tree / "mods.d/mhcc.conf");
  std::stringstream text;
  text << conf.rdbuf();
  // ModDrv was there and is changed in its place, zCom4 to zCom; BlockType was not, and is put
  // right after the section line. The other lines keep their order.
  EXPECT_EQ(text.str(),
            "[MHCC]\nBlockType=BOOK\nDataPath=./modules/comments/zcom/mhcc/\nModDrv=zCom\n"
            "Encoding=UTF-8\n");
  std::ifstream data(tree / "modules/comments/zcom/mhcc/data");
  std::string bytes;
  data >> bytes;
  EXPECT_EQ(bytes, "bytes");
  EXPECT_FALSE(fs::exists(tree / "mods.d/other.conf"));

  // A missing module is reported by an exception; without ADD_FAILURE a call that returned
  // normally would pass unnoticed.
  try {
    FindModuleConf(root, "TDavid");
    ADD_FAILURE() << "a module that is not there was found";
  } catch (const ModuleError& e) {
    EXPECT_NE(std::string(e.what()).find("TDavid"), std::string::npos);
  }
}

}  // namespace
