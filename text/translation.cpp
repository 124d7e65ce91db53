// The translations' table and book file names. The KJV's files are named by the codes of
// the book list, so a book list with other codes reads other files, as it always did.
#include "text/translation.h"

#include "shell/globals.h"

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

const Translation& DefaultTranslation() {
  return kTranslations[0];
}

const Translation* FindTranslation(std::string_view id) {
  for (const Translation& t : kTranslations)
    if (SameId(t.id, id)) return &t;
  return nullptr;
}

const Translation& NextTranslation(const Translation& translation) {
  constexpr size_t kCount = sizeof kTranslations / sizeof kTranslations[0];
  for (size_t i = 0; i < kCount; ++i)
    if (&kTranslations[i] == &translation) return kTranslations[(i + 1) % kCount];
  return DefaultTranslation();
}

std::string ViewName(const Translation& shown, const Translation* beside) {
  std::string name(shown.id);
  if (beside != nullptr) {
    name += '/';
    name += beside->id;
  }
  return name;
}

bool ReadViewName(std::string_view name, const Translation*& shown, const Translation*& beside) {
  const size_t slash = name.find('/');
  const Translation* left = FindTranslation(name.substr(0, slash));
  const Translation* right =
      slash == std::string_view::npos ? nullptr : FindTranslation(name.substr(slash + 1));
  if (left == nullptr) return false;
  if (slash != std::string_view::npos &&
      (left != &DefaultTranslation() || right == nullptr || right == left))
    return false;
  shown = left;
  beside = right;
  return true;
}

std::string BookFileName(const Translation& translation, std::string_view code) {
  std::string name(translation.directory);
  name += '\\';
  name += code;
  name += ".txt";
  return name;
}

std::string BookFileName(const Translation& translation, int book) {
  const std::string& code = BookAt(book).code;
  return code.empty() ? std::string() : BookFileName(translation, code);
}

std::string VerseMapFileName(const Translation& translation) {
  return std::string(translation.directory) + "\\verses.map";
}
