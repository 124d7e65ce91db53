// `sorvel --notes REFERENCE`: the document C shows, as UTF-8 text on standard output,
// and the exit codes and messages for a range, a verse that is not there, a directory
// without notes and an argument that is no reference.
#include "shell/notes_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "notes_fixture.h"
#include "text/verse_notes.h"

namespace {

// Runs the command in the test's own process with temporary files in place of standard output and
// standard error, then keeps both texts in out and err for the test to compare. Each call of Notes
// replaces the two texts, so they must be checked before the next call.
class NotesCommandTest : public NotesTest {
 protected:
  int Notes(std::vector<const char*> args) {
    std::FILE* o = std::tmpfile();
    std::FILE* e = std::tmpfile();
    const int code = RunNotesCommand(static_cast<int>(args.size()), args.data(), o, e);
    out = Contents(o);
    err = Contents(e);
    return code;
  }
  static std::string Contents(std::FILE* f) {
    std::string text;
    // The position is at the end after writing, so it has to go back before anything can be read.
    std::rewind(f);
    // The character is kept in an int so that EOF stays apart from a byte of value 255.
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
  }
  std::string out, err;
};

TEST_F(NotesCommandTest, PrintsTheTitleAndTheDocumentInUtf8) {
  EXPECT_EQ(Notes({"gen", "1:3"}), 0);
  VerseNotes notes;
  std::string error;
  ASSERT_EQ(BuildVerseNotes({1, 1, 3}, notes, error), NotesMade::kMade);
  std::string expected = "Notes on Genesis 1:3\n\n";
  const std::string rule = "\xE2\x94\x80";  // character 196 in UTF-8
  for (std::string line : notes.lines) {
    // One byte becomes three, none of them C4, so the search runs out once each rule character is
    // replaced.
    for (size_t at; (at = line.find('\xC4')) != std::string::npos;) line.replace(at, 1, rule);
    expected += line + "\n";
  }
  EXPECT_EQ(out, expected);
  EXPECT_EQ(err, "");
}

TEST_F(NotesCommandTest, ARangeOrAChapterGivesTheNotesOfItsFirstVerseAndSaysSo) {
  EXPECT_EQ(Notes({"Genesis", "1:3-5"}), 0);
  // The 21 characters take in the line end, which shows that the title names the first verse and
  // not the range.
  EXPECT_EQ(out.substr(0, 21), "Notes on Genesis 1:3\n");
  EXPECT_EQ(err, "sorvel: Notes on Genesis 1:3, the first verse of Genesis 1:3-5\n");
  EXPECT_EQ(Notes({"ps", "23"}), 0);
  EXPECT_EQ(out.substr(0, 20), "Notes on Psalms 23:1");
}

TEST_F(NotesCommandTest, ExitCodesAndMessages) {
  const struct {
    std::vector<const char*> args;
    int code;
    const char* err;
  } cases[] = {
      {{}, 2, "sorvel: --notes needs a reference (sorvel --notes John 3:16)\n"},
      {{"no", "such", "book"}, 2, "sorvel: 'no such book' is no reference\n"},
      {{"gen", "4:1"}, 1, "sorvel: there is no verse Genesis 4:1\n"},
  };
  // Code 2 is for an argument that cannot be read as a reference, code 1 for a good reference that
  // has no notes to give.
  for (const auto& c : cases) {
    EXPECT_EQ(Notes(c.args), c.code);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out, "");
  }
  // This comes last because it changes the data the cases above rely on.
  Remove("notes/nave/chapters.txt");
  EXPECT_EQ(Notes({"gen", "1:3"}), 1);
  EXPECT_EQ(err, "sorvel: this data directory has no notes (make data builds them)\n");
}

}  // namespace
