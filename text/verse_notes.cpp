// Making the notes document of a verse from the notes files: the commentaries' chapter
// files, and the related-verses files of Nave's topics, of which only the lines of the
// topics that list the verse are read (the chapter's file tells where they stand).
#include "text/verse_notes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_services.h"
#include "text/note_file.h"
#include "text/related_file.h"

namespace {

constexpr size_t kRowWidth = 79;
// The Treasury of David's notes on Psalm 119 are the largest chapter file (1.5 MB); a
// file far beyond that is no notes file.
constexpr size_t kNotesFileLimit = size_t{16} << 20;
constexpr std::string_view kRefIndent = "  ";
constexpr std::string_view kTitlePrefix = "Notes on ";

// The whole of a data file; false when there is no such file. A file that is there but
// cannot be read is the error stop of the file services, as a book file is.
bool ReadDataFile(const std::string& name, std::string& text, std::string& error) {
  text.clear();
  if (!FileExists(name)) return false;
  TextFile file;
  OpenRead(file, name);
  const bool whole = ReadRest(file, text, kNotesFileLimit);
  Close(file);
  if (!whole) {
    text.clear();
    error = name + " is too large for a notes file";
  }
  return true;
}

std::string RowText(std::string_view line) {
  return std::string(line.substr(0, kRowWidth));
}

// A run of verses in the book files' form, as the notes write references: "JOH 3:16",
// "JOH 3:16-18", "NUM 17" for a whole chapter, "GEN 1:31-2:3", "GEN 50:26-EXO 1:2".
std::string RunText(const VerseRun& run, const Versification& versification) {
  const VersePlace& a = run.first;
  const VersePlace& b = run.last;
  std::string text = std::string(ReferenceBookCode(a.book)) + " " + std::to_string(a.chapter);
  if (a.book == b.book && a.chapter == b.chapter && a.verse == 1 &&
      b.verse == versification.LastVerse(b.book, b.chapter) && b.verse > 1)
    return text;
  text += ":" + std::to_string(a.verse);
  if (b == a) return text;
  text += "-";
  if (b.book != a.book) text += std::string(ReferenceBookCode(b.book)) + " ";
  if (b.book != a.book || b.chapter != a.chapter) text += std::to_string(b.chapter) + ":";
  return text + std::to_string(b.verse);
}

// References joined by "; " into indented rows, each reference whole on its row, and a
// closing remark after the last where it fits.
void AddReferenceRows(const std::vector<std::string>& refs, std::string_view after,
                      std::vector<std::string>& lines) {
  std::string row(kRefIndent);
  for (size_t i = 0; i < refs.size(); ++i) {
    const std::string item = refs[i] + (i + 1 < refs.size() ? ";" : "");
    if (row.size() > kRefIndent.size() && row.size() + 1 + item.size() > kRowWidth) {
      lines.push_back(row);
      row = std::string(kRefIndent);
    }
    if (row.size() > kRefIndent.size()) row += ' ';
    row += item;
  }
  if (!after.empty()) {
    if (row.size() > kRefIndent.size() && row.size() + 1 + after.size() > kRowWidth) {
      lines.push_back(row);
      row = std::string(kRefIndent);
    }
    if (row.size() > kRefIndent.size()) row += ' ';
    row += after;
  }
  if (row.size() > kRefIndent.size()) lines.push_back(row);
}

struct Builder {
  const VersePlace& verse;
  const Versification& versification;
  std::vector<std::string>& lines;
  std::vector<VerseRun> cited;  // the references the notes shown make

  void Blank() { lines.emplace_back(); }

  // The commentary's notes that cover the verse, from its file of the verse's chapter
  // (and, for a book of one chapter, its file of notes on the whole book).
  void Commentary(const NoteSource& source) {
    const std::string_view code = ReferenceBookCode(verse.book);
    std::vector<int> chapters;
    if (IsOneChapterBook(verse.book)) chapters.push_back(0);
    chapters.push_back(verse.chapter);
    std::vector<NoteEntry> shown;
    std::string trouble;
    for (int chapter : chapters) {
      const std::string name = NoteFileName(source.directory, code, chapter);
      std::string text, error;
      if (!ReadDataFile(name, text, error)) continue;
      std::vector<NoteEntry> notes;
      if (!error.empty() || !ParseNoteFile(text, notes, error)) {
        trouble = "*** " + name + ": " + error + " ***";
        continue;
      }
      for (NoteEntry& note : notes)
        if (NoteCovers(note, verse)) shown.push_back(std::move(note));
    }
    if (shown.empty()) {
      lines.push_back(NotesHeading(std::string(source.title) + ": nothing on this verse"));
      if (!trouble.empty()) lines.push_back(RowText(trouble));
      Blank();
      return;
    }
    lines.push_back(NotesHeading(source.title));
    if (!trouble.empty()) lines.push_back(RowText(trouble));
    for (const NoteEntry& note : shown) {
      Blank();
      lines.push_back(RowText(note.title.empty() ? note.key : note.key + "  " + note.title));
      for (const std::string& line : note.lines) {
        lines.push_back(RowText(line));
        for (const NoteReference& r : FindNoteReferences(lines.back())) {
          VerseRun run;
          if (ReadVerseRun(std::string_view(lines.back()).substr(r.begin, r.length), run))
            cited.push_back(run);
        }
      }
      // A note's text ends with its paragraph; one blank row stands between notes.
      while (!lines.empty() && lines.back().empty()) lines.pop_back();
    }
    Blank();
  }

  // Each topic that lists the verse, with its other references nearest first.
  void Topics() {
    const std::string chapterFile = RelatedFileName(ReferenceBookCode(verse.book), verse.chapter);
    std::string text, error;
    std::vector<VerseTopic> topics;
    if (ReadDataFile(chapterFile, text, error) &&
        (!error.empty() || !ReadVerseTopics(text, verse.verse, topics, error))) {
      lines.push_back(RowText("*** " + chapterFile + ": " + error + " ***"));
      return;
    }
    if (topics.empty()) {
      lines.emplace_back("No topic of Nave's Topical Bible lists this verse.");
      return;
    }
    lines.emplace_back(
        "From Nave's Topical Bible, each topic that lists the verse, nearest first:");
    TextFile file;
    if (TryOpenRead(file, kRelatedTopicsFile) != 0) {
      lines.push_back(RowText(std::string("*** ") + kRelatedTopicsFile + " is missing ***"));
      return;
    }
    std::string line;
    for (const VerseTopic& t : topics) {
      RelatedTopic topic;
      if (!ReadPiece(file, t.offset, t.length, line) ||
          !ParseTopicLine(line, t.number, versification, topic, error)) {
        Blank();
        lines.push_back(RowText(
            "*** " + std::string(kRelatedTopicsFile) + ": " +
            (error.empty() ? "topic " + std::to_string(t.number) + " lies beyond its end" : error) +
            " ***"));
        error.clear();
        continue;
      }
      const NearestRefs nearest = NearestReferences(topic.refs, verse, versification);
      Blank();
      lines.push_back(RowText(topic.name));
      std::vector<std::string> refs;
      for (const VerseRun& run : nearest.refs) refs.push_back(RunText(run, versification));
      if (refs.empty()) {
        lines.push_back(std::string(kRefIndent) + "(no other verse)");
        continue;
      }
      AddReferenceRows(
          refs, nearest.rest > 0 ? "(and " + std::to_string(nearest.rest) + " more)" : "", lines);
    }
    TryClose(file);
  }

  // The references the notes make, in the Bible's order, each once, but for those that
  // hold the verse itself.
  void Cited() {
    std::sort(cited.begin(), cited.end());
    cited.erase(std::unique(cited.begin(), cited.end()), cited.end());
    std::vector<std::string> refs;
    for (const VerseRun& run : cited) {
      VerseRun whole = run;
      if (whole.last.verse == kToTheEnd)
        whole.last.verse = versification.LastVerse(whole.last.book, whole.last.chapter);
      if (!(verse < whole.first) && !(whole.last < verse)) continue;
      refs.push_back(RunText(whole, versification));
    }
    Blank();
    if (refs.empty()) {
      lines.emplace_back("The notes cite no other verse.");
      return;
    }
    lines.emplace_back("Cited in the notes:");
    AddReferenceRows(refs, "", lines);
  }
};

}  // namespace

std::string NotesTitle(const VersePlace& verse) {
  return std::string(kTitlePrefix) +
         DisplayReference(BibleRef{verse.book, verse.chapter, verse.verse, 0});
}

bool NotesTitleVerse(std::string_view title, VersePlace& verse) {
  BibleRef ref{};
  if (title.substr(0, kTitlePrefix.size()) != kTitlePrefix ||
      !ParseReference(title.substr(kTitlePrefix.size()), ref) || ref.verse == 0)
    return false;
  verse = {ref.book, ref.chapter, ref.verse};
  return true;
}

std::string NotesHeading(std::string_view title) {
  std::string heading = "\xC4\xC4 " + std::string(title.substr(0, kRowWidth - 4)) + " ";
  heading.append(kRowWidth - heading.size(), '\xC4');
  return heading;
}

NotesMade BuildVerseNotes(const VersePlace& verse, VerseNotes& notes, std::string& error) {
  error.clear();
  std::string chapters;
  Versification versification;
  if (!ReadDataFile(kRelatedChaptersFile, chapters, error) || !error.empty()) {
    if (error.empty()) error = "this data directory has no notes (make data builds them)";
    return NotesMade::kNoNotes;
  }
  if (!versification.Parse(chapters, error)) {
    error = std::string(kRelatedChaptersFile) + ": " + error;
    return NotesMade::kNoNotes;
  }
  if (versification.Ordinal(verse) < 0) {
    error = "there is no verse " +
            DisplayReference(BibleRef{verse.book, verse.chapter, verse.verse, 0});
    return NotesMade::kNoSuchVerse;
  }
  VerseNotes out;
  out.title = NotesTitle(verse);
  Builder build{verse, versification, out.lines, {}};
  for (const NoteSource& source : kNoteSources) {
    // A commentary on one book (the Treasury of David) has no part elsewhere.
    if (source.book != 0 && source.book != verse.book) continue;
    build.Commentary(source);
  }
  out.lines.push_back(NotesHeading("Related verses"));
  build.Topics();
  build.Cited();
  notes = std::move(out);
  return NotesMade::kMade;
}
