// Keying the commentaries' records to verses and laying the notes out in files.
#include "data/builder/commentary.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "data/builder/books.h"
#include "data/builder/note_text.h"
#include "data/builder/related_verses.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

VerseSpan WholeChapter(int book, int chapter, const VerseOrder& order) {
  return {{book, chapter, 1}, {book, chapter, order.LastVerse(book, chapter)}};
}

VerseSpan WholeBook(int book, const VerseOrder& order) {
  const int chapters = order.Chapters(book);
  return {{book, 1, 1}, {book, chapters, order.LastVerse(book, chapters)}};
}

// The note a record is on its own: the verse, the chapter or the book of its key; false
// when the text lacks that verse or chapter.
bool RecordNote(const NoteRecord& r, const VerseOrder& order, Note& note) {
  const VerseId& k = r.key;
  note.paragraphs = r.paragraphs;
  if (k.chapter == 0) {
    if (order.Chapters(k.book) == 0) return false;
    note.covers = WholeBook(k.book, order);
    note.wholeBook = true;
  } else if (k.verse == 0) {
    if (order.LastVerse(k.book, k.chapter) == 0) return false;
    note.covers = WholeChapter(k.book, k.chapter, order);
  } else {
    if (order.Ordinal(k) < 0) return false;
    note.covers = {k, k};
  }
  return true;
}

// Treasury of David: the parts of one Psalm's note, appended to out. A heading begins a
// part on the whole Psalm under it (the heading its first paragraph); a paragraph with a
// verse label begins a part on those verses unless the part before is on the same verses
// under the same heading.
void SplitPsalm(Note whole, const VerseOrder& order, std::vector<Note>& out) {
  const int book = whole.covers.first.book;
  const int psalm = whole.covers.first.chapter;
  const int lastVerse = order.LastVerse(book, psalm);
  const VerseSpan all = WholeChapter(book, psalm, order);
  std::string title;
  bool open = false;  // out.back() is a part of this Psalm
  for (NoteParagraph& p : whole.paragraphs) {
    int first = 0, last = 0;
    if (p.heading) {
      // The heading's words before any remark in brackets ("EXPOSITION (The Reader is
      // referred ...)"), without its full stop.
      title = p.text.substr(0, p.text.find(" ("));
      std::replace(title.begin(), title.end(), kBoundBlank, ' ');
      while (!title.empty() && (title.back() == '.' || title.back() == ' ')) title.pop_back();
      out.push_back({all, false, title, {}});
      open = true;
    } else if (PsalmPartLabel(p.text, lastVerse, first, last)) {
      const VerseSpan covers{{book, psalm, first}, {book, psalm, last}};
      if (!open || out.back().covers != covers || out.back().title != title)
        out.push_back({covers, false, title, {}});
      open = true;
    } else if (!open) {
      out.push_back({all, false, title, {}});
      open = true;
    }
    out.back().paragraphs.push_back(std::move(p));
  }
}

}  // namespace

bool PsalmPartLabel(const std::string& paragraph, int lastVerse, int& first, int& last) {
  std::string_view p = paragraph;
  if (p.starts_with("Whole Psalm")) {
    first = 1;
    last = lastVerse;
    return lastVerse > 0;
  }
  size_t pos;
  if (p.starts_with("Verses "))
    pos = 7;
  else if (p.starts_with("Verse "))
    pos = 6;
  else if (p.starts_with("Ver. "))
    pos = 5;
  else
    return false;
  first = 0;
  last = 0;
  // Numbers joined by "," or "-", blanks allowed after the signs.
  while (pos < p.size() && IsDigit(p[pos])) {
    int n = 0;
    while (pos < p.size() && IsDigit(p[pos]) && n < 1000) n = n * 10 + (p[pos++] - '0');
    if (n < 1 || n > lastVerse) return false;
    first = first == 0 ? n : std::min(first, n);
    last = std::max(last, n);
    if (pos < p.size() && (p[pos] == ',' || p[pos] == '-')) {
      ++pos;
      while (pos < p.size() && (p[pos] == ' ' || p[pos] == kBoundBlank)) ++pos;
    } else {
      break;
    }
  }
  return first > 0;
}

std::vector<Note> KeyNotes(const std::vector<NoteRecord>& records, NoteKeying keying,
                           const VerseOrder& order, std::vector<std::string>& problems) {
  std::vector<Note> notes;
  for (size_t i = 0; i < records.size(); ++i) {
    const NoteRecord& r = records[i];
    Note note;
    if (!RecordNote(r, order, note)) {
      problems.push_back("a note keyed to " + std::string(Book(r.key.book).code) + " " +
                         std::to_string(r.key.chapter) + ":" + std::to_string(r.key.verse) +
                         ", which the text lacks");
      continue;
    }
    if (keying == NoteKeying::kSections && r.key.chapter > 0 && r.key.verse > 0) {
      // Up to the next section of the chapter, or to its end.
      int end = order.LastVerse(r.key.book, r.key.chapter);
      for (size_t j = i + 1; j < records.size(); ++j) {
        const VerseId& n = records[j].key;
        if (n.book != r.key.book || n.chapter != r.key.chapter) break;
        if (n.verse > r.key.verse && n.verse <= end) {
          end = n.verse - 1;
          break;
        }
      }
      note.covers.last.verse = end;
    }
    if (keying == NoteKeying::kPsalmParts && !note.wholeBook)
      SplitPsalm(std::move(note), order, notes);
    else
      notes.push_back(std::move(note));
  }
  return notes;
}

std::string NoteKeyLine(const Note& note, const VerseOrder& order) {
  std::string line(1, kNoteMarker);
  line += note.wholeBook ? std::string(Book(note.covers.first.book).code)
                         : SpanReference(note.covers, order);
  if (!note.title.empty()) {
    // A heading too long for the line is cut after a word.
    std::string title = note.title;
    const size_t room =
        static_cast<size_t>(kNoteWidth) - std::min(line.size() + 1, size_t{kNoteWidth});
    if (title.size() > room) {
      size_t cut = title.rfind(' ', room);
      title.erase(cut == std::string::npos || cut == 0 ? room : cut);
    }
    if (!title.empty()) line += "\t" + title;
  }
  return line;
}

std::vector<NoteFile> NoteFiles(const std::vector<Note>& notes, const VerseOrder& order,
                                const std::vector<int>& books) {
  std::map<std::pair<int, int>, std::vector<std::string>> files;
  for (int book : books)
    for (int c = 1; c <= order.Chapters(book); ++c) files[{book, c}];
  for (const Note& note : notes) {
    const int book = note.covers.first.book;
    if (std::find(books.begin(), books.end(), book) == books.end()) continue;
    std::vector<std::string>& lines = files[{book, note.wholeBook ? 0 : note.covers.first.chapter}];
    lines.push_back(NoteKeyLine(note, order));
    for (size_t i = 0; i < note.paragraphs.size(); ++i) {
      const NoteParagraph& p = note.paragraphs[i];
      if (i > 0 && !(p.line && note.paragraphs[i - 1].line)) lines.emplace_back();
      for (std::string& l : WrapNoteParagraph(p.text, kNoteWidth)) lines.push_back(std::move(l));
    }
  }
  std::vector<NoteFile> out;
  for (auto& [key, lines] : files)
    out.push_back({ChapterFileName(key.first, key.second), std::move(lines)});
  return out;
}

std::vector<std::string> CheckKnownNotes(const std::vector<Note>& notes,
                                         const std::vector<KnownNote>& known) {
  std::vector<std::string> failures;
  for (const KnownNote& k : known) {
    bool found = false;
    for (const Note& n : notes) {
      if (n.covers.first != k.start || k.verse < n.covers.first || n.covers.last < k.verse)
        continue;
      for (const NoteParagraph& p : n.paragraphs) {
        std::string text = p.text;
        std::replace(text.begin(), text.end(), kBoundBlank, ' ');
        if (text.find(k.words) != std::string::npos) found = true;
      }
    }
    if (!found)
      failures.push_back("the note on " + VerseReference(k.verse) + " from " +
                         VerseReference(k.start) + " does not hold \"" + k.words + "\"");
  }
  return failures;
}
