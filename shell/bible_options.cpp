// Reading the command line's translation options.
#include "shell/bible_options.h"

#include <string_view>

namespace {

constexpr std::string_view kBible = "--bible";
constexpr std::string_view kParallel = "--parallel";

// The option an argument begins ("--bible" or "--bible=WEB"), or none.
std::string_view OptionOf(const std::string& arg) {
  for (std::string_view o : {kBible, kParallel})
    if (arg == o || (arg.starts_with(o) && arg.size() > o.size() && arg[o.size()] == '=')) return o;
  return {};
}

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
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string_view option = OptionOf(arg);
    if (option.empty()) {
      rest.push_back(arg);
      continue;
    }
    std::string name;
    if (arg.size() > option.size())
      name = arg.substr(option.size() + 1);
    else if (i + 1 < args.size())
      name = args[++i];
    if (name.empty()) {
      error = std::string(option) + " needs a translation (" + TranslationNames() + ")";
      return false;
    }
    const Translation* t = FindTranslation(name);
    if (t == nullptr) {
      error = "no translation '" + name + "' (" + TranslationNames() + ")";
      return false;
    }
    // A later option of the same kind stands, as a later word of a search would.
    (option == kBible ? choice.first : choice.second) = t;
  }
  args.swap(rest);
  return true;
}
