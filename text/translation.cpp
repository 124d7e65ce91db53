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
