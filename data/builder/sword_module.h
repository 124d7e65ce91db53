// Reading a SWORD module as Debian installs it, through `mod2imp MODULE` (package
// libsword-utils). mod2imp writes the module as records: a line "$$$KEY", then the
// entry's text (the module's own markup, OSIS for the Bibles and commentaries) up to the
// next such line. A Bible's or commentary's keys name verses in SWORD's English book
// names ("II Samuel 3:4", "Revelation of John 22:21"; chapter 0 and verse 0 hold a book's
// or chapter's introduction); a lexicon's keys are its entries' names.
//
// A module whose installed configuration is wrong can be read through a private tree:
// MakeModuleTree writes a corrected copy of the configuration beside a link to the
// module's installed files, and ModuleSource::swordPath points mod2imp at that tree
// (SWORD_PATH) instead of the installed modules.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/builder/kjv_text.h"

struct SwordRecord {
  std::string key;
  std::string text;  // the lines after the key, joined with "\n", without the last line end
};

// A module that cannot be read: the message says what is missing and which package has it.
struct ModuleError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ModuleSource {
  std::string module;    // as mod2imp names it, "engWEB2015eb"
  std::string packages;  // the Debian package(s) it comes from, named in the error message
  std::filesystem::path swordPath;  // empty: the installed modules; else a private tree
};

// The records of mod2imp's output, in order; text before the first key is ignored.
std::vector<SwordRecord> ParseModuleRecords(std::string_view dump);

// mod2imp's output for the module. Throws ModuleError when mod2imp is missing, fails, says
// anything on its error output (as it does for a module it cannot read right), or
// writes nothing (a module that is not installed).
std::string ExportModule(const ModuleSource& source);

// The outputs of several modules' exports, in order, the mod2imp runs going on at once;
// the first of their errors, in order, is thrown when all have ended.
std::vector<std::string> ExportModules(const std::vector<ModuleSource>& sources);

// ParseModuleRecords(ExportModule(source)).
std::vector<SwordRecord> ReadModule(const ModuleSource& source);

// SWORD's English name of book n (1 to 66): "Genesis", "I Samuel", "Revelation of John".
const char* ModuleBookName(int book);

// The verse a Bible module's key names ("I Samuel 3:4" gives {9, 3, 4}; "Genesis 0:0" and
// "Psalms 3:0" give chapter or verse 0); nothing for other keys ("[ Module Heading ]")
// and for books outside the 66.
std::optional<VerseId> ParseModuleVerseKey(std::string_view key);

// The configuration file of the installed module (the file under swordRoot/mods.d whose
// section is "[module]", any case); throws ModuleError when there is none.
std::filesystem::path FindModuleConf(const std::filesystem::path& swordRoot,
                                     std::string_view module);

// Writes a private module tree at tree (made afresh): tree/mods.d/ holds the module's
// installed configuration with each of settings ("ModDrv", "zCom") replacing the line of
// that name (or added to the section), and the module's DataPath under tree links to the
// installed files under swordRoot (the directory it names, or the directory of the files
// it names the start of). Returns tree, for ModuleSource::swordPath.
std::filesystem::path MakeModuleTree(
    const std::filesystem::path& tree, const std::filesystem::path& swordRoot,
    std::string_view module, const std::vector<std::pair<std::string, std::string>>& settings);

// Where Debian installs the SWORD modules.
inline const std::filesystem::path kInstalledSwordRoot = "/usr/share/sword";
