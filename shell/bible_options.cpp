// Reading the command line's translation options.
#include "shell/bible_options.h"

#include <string_view>

namespace {

constexpr std::string_view kBible = "--bible";
constexpr std::string_view kParallel = "--parallel";

}  // namespace

std::string TranslationNames() {
  std::string names;
  for (const Translation& t : kTranslations) {
    if (!names.empty()) names += ", ";
    names += t.id;
  }
  return names;
}

bool TakeBibleOptions(std::vector<std::string>& args, BibleChoice& choice, std::string& error) {
  size_t used = 0;
  while (used < args.size()) {
    const std::string& arg = args[used];
    std::string_view option;
    for (std::string_view o : {kBible, kParallel})
      if (arg == o || (arg.starts_with(o) && arg.size() > o.size() && arg[o.size()] == '='))
        option = o;
    if (option.empty()) break;
    std::string name;
    if (arg.size() > option.size()) {
      name = arg.substr(option.size() + 1);
      ++used;
    } else if (used + 1 < args.size()) {
      name = args[used + 1];
      used += 2;
    } else {
      error = std::string(option) + " needs a translation (" + TranslationNames() + ")";
      return false;
    }
    const Translation* t = FindTranslation(name);
    if (t == nullptr) {
      error = "no translation '" + name + "' (" + TranslationNames() + ")";
      return false;
    }
    (option == kBible ? choice.first : choice.second) = t;
  }
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(used));
  return true;
}
