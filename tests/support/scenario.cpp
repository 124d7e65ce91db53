// The scenario fixture: a private working directory per test and the standard data set.
#include "support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/file_services.h"
#include "shell/globals.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

const char* const kFixtureBookCodes[66] = {
    "GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RUT", "1SA", "2SA", "1KI",
    "2KI", "1CH", "2CH", "EZR", "NEH", "EST", "JOB", "PSA", "PRO", "ECC", "SON",
    "ISA", "JER", "LAM", "EZE", "DAN", "HOS", "JOE", "AMO", "OBA", "JON", "MIC",
    "NAH", "HAB", "ZEP", "HAG", "ZEC", "MAL", "MAT", "MAR", "LUK", "JOH", "ACT",
    "ROM", "1CO", "2CO", "GAL", "EPH", "PHI", "COL", "1TH", "2TH", "1TI", "2TI",
    "TIT", "PHM", "HEB", "JAM", "1PE", "2PE", "1JO", "2JO", "3JO", "JUD", "REV"};

const char* const kFixtureBookNames[66] = {"Genesis",
                                           "Exodus",
                                           "Leviticus",
                                           "Numbers",
                                           "Deuteronomy",
                                           "Joshua",
                                           "Judges",
                                           "Ruth",
                                           "1 Samuel",
                                           "2 Samuel",
                                           "1 Kings",
                                           "2 Kings",
                                           "1 Chronicles",
                                           "2 Chronicles",
                                           "Ezra",
                                           "Nehemiah",
                                           "Esther",
                                           "Job",
                                           "Psalms",
                                           "Proverbs",
                                           "Ecclesiastes",
                                           "Song of Solomon",
                                           "Isaiah",
                                           "Jeremiah",
                                           "Lamentations",
                                           "Ezekiel",
                                           "Daniel",
                                           "Hosea",
                                           "Joel",
                                           "Amos",
                                           "Obadiah",
                                           "Jonah",
                                           "Micah",
                                           "Nahum",
                                           "Habakkuk",
                                           "Zephaniah",
                                           "Haggai",
                                           "Zechariah",
                                           "Malachi",
                                           "Matthew",
                                           "Mark",
                                           "Luke",
                                           "John",
                                           "Acts",
                                           "Romans",
                                           "1 Corinthians",
                                           "2 Corinthians",
                                           "Galatians",
                                           "Ephesians",
                                           "Philippians",
                                           "Colossians",
                                           "1 Thessalonians",
                                           "2 Thessalonians",
                                           "1 Timothy",
                                           "2 Timothy",
                                           "Titus",
                                           "Philemon",
                                           "Hebrews",
                                           "James",
                                           "1 Peter",
                                           "2 Peter",
                                           "1 John",
                                           "2 John",
                                           "3 John",
                                           "Jude",
                                           "Revelation"};

std::string DosLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

std::string BookFile(std::string_view code, const std::vector<int>& versesPerChapter,
                     const std::vector<std::string>& longVerses) {
  std::vector<std::string> lines;
  for (size_t c = 0; c < versesPerChapter.size(); ++c) {
    for (int v = 1; v <= versesPerChapter[c]; ++v) {
      std::string ref = std::to_string(c + 1) + ":" + std::to_string(v);
      lines.push_back("\x1f" + std::string(code) + " " + ref + " Text of " + std::string(code) +
                      " " + ref + ".");
      for (const std::string& lv : longVerses) {
        if (lv == ref) lines.push_back(" continued text of " + std::string(code) + " " + ref);
      }
    }
  }
  return DosLines(lines);
}

void ScenarioTest::SetUp() {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  oldCwd_ = cwd;
  std::string tmpl = (fs::temp_directory_path() / "sorvel-scenario-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir = tmpl;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  ResetGlobals();
  ResetFileServices();
  con = std::make_unique<HeadlessConsole>();
  UseBackend(con.get());
}

void ScenarioTest::TearDown() {
  ResetGlobals();
  UseBackend(nullptr);
  con.reset();
  if (chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd_;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

std::string ScenarioTest::Path(std::string_view name) const {
  return (fs::path(dir) / fs::path(std::string(name))).string();
}

void ScenarioTest::Put(std::string_view name, std::string_view bytes) {
  fs::path path = Path(name);
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ScenarioTest::Get(std::string_view name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ScenarioTest::Has(std::string_view name) const {
  return fs::exists(Path(name));
}

void ScenarioTest::Remove(std::string_view name) {
  std::error_code ignored;
  fs::remove(Path(name), ignored);
}

void ScenarioTest::PutStandardData() {
  std::vector<std::string> books;
  for (int i = 0; i < 66; ++i)
    books.push_back(std::string(kFixtureBookCodes[i]) + " " + kFixtureBookNames[i]);
  Put("sorvel.bkl", DosLines(books));
  Put("kjv/GEN.txt", BookFile("GEN", {31, 25, 24}));
  Put("kjv/EXO.txt", BookFile("EXO", {22, 25}));
  Put("kjv/REV.txt", BookFile("REV", {30}));
  Put("sorvel.idl", DosLines({"Alpha", "Beta", "Gamma"}));
  Put("sorvel.idx",
      DosLines({"index=Alpha", "1: 1: 3", "1: 2: 5", "2: 2: 10", "", "index=Beta", "2: 1: 7", ""}));
  Put("sorvel.cfg", DosLines({";Sorvel configuration", "Last_File_Read = KJV 1",
                              "Last_Study_Guide = 1", "Keep_Compiled_Study_Guides = YES"}));
  std::vector<std::string> doc;
  for (int i = 1; i <= 40; ++i) doc.push_back(" Users guide line " + std::to_string(i));
  Put("sorvel.doc", DosLines(doc));
  Put("I_READ.DOC", "");
}

int ScenarioTest::Run(std::string_view keys) {
  con->Keys(keys);
  return RunProgram();
}

void ScenarioTest::RunToPrompt(std::string_view keys) {
  con->Keys(keys);
  try {
    const int code = RunProgram();
    ADD_FAILURE() << "the run ended with exit code " << code << " instead of waiting for a key";
  } catch (const ScriptExhausted&) {
    // the prompt the test wanted to reach
  }
}

std::string ScenarioTest::Row(int row) const {
  return con->Row(row);
}

uint8_t ScenarioTest::Attr(int column, int row) const {
  return con->AttrAt(column, row);
}
