// Building the commentaries' notes from their modules' records.
#include "data/builder/commentary_build.h"

#include <cstdio>

#include "data/builder/books.h"
#include "text/note_file.h"

namespace {

std::vector<int> AllBooks() {
  std::vector<int> books;
  for (int b = 1; b <= kBooks; ++b) books.push_back(b);
  return books;
}

}  // namespace

// The list is built on the first call and kept for the rest of the program, so references to it
// stay valid. A known note gives a verse, the verse its note starts at and words it holds: in the
// commentary keyed by sections {19, 23, 4} belongs to the note that starts at {19, 23, 1}, while
// in the other two both verses are the same.
const std::vector<CommentaryModule>& Commentaries() {
  static const std::vector<CommentaryModule> modules = {
      {"MHCC",
       "sword-comm-mhcc",
       "mhcc",
       ReferenceForm::kOsis,
       NoteKeying::kSections,
       {{"ModDrv", "zCom"}},
       AllBooks(),
       {
           {{1, 1, 3}, {1, 1, 3}, "Let there be light"},
           {{3, 19, 2}, {3, 19, 1}, "ceremonial precepts"},
           {{19, 23, 4}, {19, 23, 1}, "The Lord is my shepherd"},
           {{43, 3, 16}, {43, 3, 1}, "Nicodemus"},
           {{45, 8, 28}, {45, 8, 28}, "That is good for the saints"},
           {{66, 22, 21}, {66, 22, 20}, "take leave of them"},
       }},
      {"Scofield",
       "sword-comm-scofield",
       "scofield",
       ReferenceForm::kScofield,
       NoteKeying::kVerses,
       {},
       AllBooks(),
       {
           {{1, 1, 3}, {1, 1, 3}, "Let there be light"},
           {{43, 3, 3}, {43, 3, 3}, "Regeneration"},
           {{43, 3, 16}, {43, 3, 16}, "apollumi"},
           {{66, 22, 19}, {66, 22, 19}, "Inspiration"},
       }},
      {"TDavid",
       "sword-comm-tdavid",
       "tdavid",
       ReferenceForm::kOsis,
       NoteKeying::kPsalmParts,
       {},
       {19},
       {
           {{19, 23, 1}, {19, 23, 1}, "The Lord is my shepherd"},
           {{19, 119, 105}, {19, 119, 105}, "lamp"},
           {{19, 150, 6}, {19, 150, 6}, "breath"},
       }},
  };
  return modules;
}

// Failures are gathered in problems and the build goes on, so one run can report several. The
// notes and files are filled in even then, so a caller must look at problems before using them.
CommentaryBuild BuildCommentary(const CommentaryModule& module,
                                const std::vector<SwordRecord>& records, const VerseOrder& order) {
  CommentaryBuild build;
  std::vector<NoteRecord> noteRecords;
  for (const SwordRecord& r : records) {
    std::optional<VerseId> key = ParseModuleVerseKey(r.key);
    if (!key) continue;  // the module's and testaments' headings
    // The counts add up over all records, but each call converts one record by itself: a bare
    // number at the start of a record has no earlier reference to continue.
    std::vector<NoteParagraph> paragraphs =
        CommentaryParagraphs(r.text, module.form, order, build.counts);
    // A record without text is dropped before the keying, so it starts no section and the section
    // before it runs on over its verses.
    if (paragraphs.empty()) continue;
    ++build.records;
    noteRecords.push_back({*key, std::move(paragraphs)});
  }
  // KeyNotes takes the records in key order and nothing here sorts them, so they must be passed in
  // that order.
  build.notes = KeyNotes(noteRecords, module.keying, order, build.problems);
  for (const Note& n : build.notes) {
    bool known = false;
    // Only the book of the note's first verse is tested. With the list {19}, a note that starts in
    // book 20 is a problem; the first such note ends the search, which gives one message at most.
    for (int b : module.books) known = known || n.covers.first.book == b;
    if (!known) {
      // The key line begins with the marker, character 30, which substr(1) keeps out of the
      // message.
      build.problems.push_back("a note on " + NoteKeyLine(n, order).substr(1) +
                               ", outside the books it is for");
      break;
    }
  }
  if (build.notes.empty()) build.problems.push_back("no notes: the module came out empty");
  for (std::string& f : CheckKnownNotes(build.notes, module.known))
    build.problems.push_back(std::move(f));
  build.files = NoteFiles(build.notes, order, module.books);
  // The files read back as the program reads them: each one parses, and the references
  // found on their lines are counted against those written.
  for (const NoteFile& f : build.files) {
    std::string text;
    for (const std::string& l : f.lines) {
      // The text gets the CR LF of the files, but the width test leaves it out: a line of exactly
      // kNoteWidth characters is not long. Long lines are counted for the report and do not fail
      // the build.
      text += l + "\r\n";
      if (l.size() > static_cast<size_t>(kNoteWidth)) ++build.longLines;
    }
    std::vector<NoteEntry> entries;
    std::string error;
    // A file that does not parse adds nothing to found, though its long lines are already counted.
    if (!ParseNoteFile(text, entries, error)) {
      build.problems.push_back(f.name + " does not read back: " + error);
      continue;
    }
    for (const NoteEntry& e : entries)
      for (const std::string& l : e.lines) build.found += FindNoteReferences(l).size();
  }
  return build;
}

std::string CommentaryReport(const CommentaryModule& module, const CommentaryBuild& build) {
  size_t lines = 0, bytes = 0, withNotes = 0;
  for (const NoteFile& f : build.files) {
    lines += f.lines.size();
    // The 2 is the CR LF after each line, which the stored lines do not hold.
    for (const std::string& l : f.lines) bytes += l.size() + 2;
    if (!f.lines.empty()) ++withNotes;
  }
  const ReferenceCounts& r = build.counts.references;
  const char* unit = module.keying == NoteKeying::kSections ? "sections"
                     : module.keying == NoteKeying::kVerses ? "notes"
                                                            : "parts";
  char text[1024];
  // The arguments must keep the order and types of the format, %zu for a size_t and %d for an int.
  // A text too long for the buffer is cut at its end.
  std::snprintf(text, sizeof text,
                "%s (%s): %d records, %zu %s in %zu files (%zu with notes), %zu lines, %zu "
                "bytes; references: %d elements naming %d, %d written (%d across chapters, %d "
                "backward runs mended; the reference reader reads %d of them), %d naming no "
                "verse of the text, %d bare numbers kept "
                "as words; %d footnotes, %d table rows, %d characters without a code page 437 "
                "form",
                module.module.c_str(), module.package.c_str(), build.records, build.notes.size(),
                unit, build.files.size(), withNotes, lines, bytes, r.elements, r.parts, r.written,
                r.acrossChapters, r.mended, r.readerReadsWritten, r.unread, r.numbersAsText,
                build.counts.footnotes, build.counts.tableRows, build.counts.unknownCharacters);
  // The first piece is copied out because the buffer is used again for the next ones.
  std::string out = text;
  std::snprintf(text, sizeof text,
                "; read back, the files' lines hold %zu references; %zu lines are longer than "
                "%d characters (a word longer than a line)",
                build.found, build.longLines, kNoteWidth);
  out += text;
  // Only the reading of Scofield's attributes raises these counts; for the OSIS modules they stay
  // 0.
  if (module.form == ReferenceForm::kScofield) {
    std::snprintf(text, sizeof text,
                  "; as Scofield wrote them, the reference reader reads %d of the %d "
                  "references, %d as the same verses",
                  r.readerReads, r.parts, r.readerReadsSame);
    out += text;
  }
  return out;
}
