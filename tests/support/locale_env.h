// Sets the locale variables for the life of an object and puts them back after, so a
// test can run as a user in another locale would.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

class LocaleEnv {
 public:
  // LC_ALL and LANG as given (nullptr: unset); LC_CTYPE is always unset.
  LocaleEnv(const char* lcAll, const char* lang) {
    for (const char* v : kVars) {
      const char* old = std::getenv(v);
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
      unsetenv(v);
    }
    if (lcAll) setenv("LC_ALL", lcAll, 1);
    if (lang) setenv("LANG", lang, 1);
  }
  ~LocaleEnv() {
    for (size_t i = 0; i < std::size(kVars); ++i) {
      if (saved_[i])
        setenv(kVars[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVars[i]);
    }
  }
  LocaleEnv(const LocaleEnv&) = delete;
  LocaleEnv& operator=(const LocaleEnv&) = delete;

 private:
  static constexpr const char* kVars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};
