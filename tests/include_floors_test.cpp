// The folders of the program are floors, and includes run one way: down, or across one
// floor. This test reads the includes of the sources and fails on an include that goes
// up a floor and on units that include each other in a circle. Which folder may include
// which is written here, and only here.
//
// A unit is a header and the source file of the same name (console/key_table.h and
// console/key_table.cpp). One unit uses another when any file of it includes the other's
// header; a circle is a chain of units that uses its own start again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each folder and the folders it may include. From the bottom: the console toolkit,
// which includes nothing but itself; the text layer (book files, references, verse
// indexes); the screens, three folders on one floor, which may include each other as
// long as no circle forms; and the shell, the program's top, which may include anything.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"console", {"console"}},
    {"text", {"text", "console"}},
    {"reader", {"reader", "navigation", "guides", "text", "console"}},
    {"navigation", {"reader", "navigation", "guides", "text", "console"}},
    {"guides", {"reader", "navigation", "guides", "text", "console"}},
    {"shell", {"shell", "reader", "navigation", "guides", "text", "console"}},
};

// The headers of the shell that lower floors may include all the same, and from which
// folders. Each is a service that the screens call down into: its unit includes nothing
// but the console, the text layer and the global state, so no circle can run through it.
// - shell/globals.h is the global state, which every floor above the console reads and
//   writes; it includes only the standard library.
// - shell/config.h: the study guide option rewrites the configuration file.
// - shell/own_files.h: the export and the guide writers refuse to write over the
//   program's own files.
struct UpwardHeader {
  const char* header;
  std::set<std::string> from;
};
const UpwardHeader kUpwardHeaders[] = {
    {"shell/globals.h", {"text", "reader", "navigation", "guides"}},
    {"shell/config.h", {"reader", "navigation", "guides"}},
    {"shell/own_files.h", {"reader", "navigation", "guides"}},
};
// What the units of those headers may include themselves.
const std::set<std::string> kServiceMayInclude = {"console", "text"};
const char* const kGlobalState = "shell/globals.h";

struct Include {
  std::string file;  // the including file, "reader/pager.cpp"
  int line;
  std::string target;  // as written, "console/console.h"
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// "reader/pager.cpp" and "reader/pager.h" are both the unit "reader/pager".
std::string UnitOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

// The quoted includes of every source file in the floors' folders under root.
std::vector<Include> ReadIncludes(const fs::path& root) {
  std::vector<Include> includes;
  for (const auto& [folder, allowed] : kMayInclude) {
    if (!fs::is_directory(root / folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = folder + "/" + entry.path().filename().string();
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        const size_t hash = text.find_first_not_of(" \t");
        if (hash == std::string::npos || text[hash] != '#') continue;
        const size_t word = text.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
        const size_t open = text.find('"', word);
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) continue;  // <...>: the standard library
        includes.push_back({file, line, text.substr(open + 1, close - open - 1)});
      }
    }
  }
  std::sort(includes.begin(), includes.end(), [](const Include& a, const Include& b) {
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
  return includes;
}

std::string Where(const Include& inc) {
  return inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target;
}

const UpwardHeader* FindUpward(const std::string& header) {
  for (const UpwardHeader& up : kUpwardHeaders)
    if (header == up.header) return &up;
  return nullptr;
}

// Includes that go where the floors do not let them.
std::vector<std::string> FloorBreaches(const std::vector<Include>& includes) {
  std::set<std::string> serviceUnits;
  for (const UpwardHeader& up : kUpwardHeaders) serviceUnits.insert(UnitOf(up.header));
  std::vector<std::string> found;
  for (const Include& inc : includes) {
    const std::string from = FolderOf(inc.file);
    const std::string to = FolderOf(inc.target);
    if (UnitOf(inc.file) == UnitOf(kGlobalState) && inc.target != kGlobalState) {
      found.push_back(Where(inc) + ": the global state includes only the standard library");
      continue;
    }
    if (kMayInclude.count(to) == 0) {
      found.push_back(Where(inc) + ": not a header of a floor (name its folder)");
      continue;
    }
    if (serviceUnits.count(UnitOf(inc.file)) != 0 && UnitOf(inc.target) != UnitOf(inc.file) &&
        inc.target != kGlobalState && kServiceMayInclude.count(to) == 0) {
      found.push_back(Where(inc) + ": a header that lower floors include reaches up itself");
      continue;
    }
    if (kMayInclude.at(from).count(to) != 0) continue;
    const UpwardHeader* up = FindUpward(inc.target);
    if (up != nullptr && up->from.count(from) != 0) continue;
    found.push_back(Where(inc) + ": " + from + "/ may not include " + to + "/");
  }
  return found;
}

// The circles among the units, each as a chain "a -> b -> a".
std::vector<std::string> Circles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> uses;
  for (const Include& inc : includes) {
    const std::string from = UnitOf(inc.file), to = UnitOf(inc.target);
    uses[from];
    if (from != to) uses[from].insert(to);
  }
  // Tarjan's strongly connected components: each component of more than one unit holds
  // a circle; one circle through it is found by a search that stays inside it.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::set<std::string>> components;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    index[unit] = low[unit] = next++;
    stack.push_back(unit);
    onStack.insert(unit);
    for (const std::string& used : uses[unit]) {
      if (index.count(used) == 0) {
        visit(used);
        low[unit] = std::min(low[unit], low[used]);
      } else if (onStack.count(used) != 0) {
        low[unit] = std::min(low[unit], index[used]);
      }
    }
    if (low[unit] != index[unit]) return;
    std::set<std::string> component;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      component.insert(member);
    } while (member != unit);
    if (component.size() > 1) components.push_back(component);
  };
  std::vector<std::string> units;
  for (const auto& [unit, used] : uses) units.push_back(unit);
  for (const std::string& unit : units)
    if (index.count(unit) == 0) visit(unit);

  std::vector<std::string> found;
  for (const std::set<std::string>& component : components) {
    const std::string start = *component.begin();
    std::vector<std::string> path{start};
    std::set<std::string> seen{start};
    std::function<bool(const std::string&)> back = [&](const std::string& unit) {
      for (const std::string& used : uses[unit]) {
        if (component.count(used) == 0) continue;
        if (used == start) return true;
        if (!seen.insert(used).second) continue;
        path.push_back(used);
        if (back(used)) return true;
        path.pop_back();
      }
      return false;
    };
    back(start);
    std::string chain;
    for (const std::string& unit : path) chain += unit + " -> ";
    found.push_back(chain + start + " (" + std::to_string(component.size()) +
                    " units tangled in all)");
  }
  return found;
}

std::vector<std::string> Check(const fs::path& root) {
  const std::vector<Include> includes = ReadIncludes(root);
  std::vector<std::string> found = FloorBreaches(includes);
  for (const std::string& circle : Circles(includes)) found.push_back("circle: " + circle);
  return found;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

TEST(IncludeFloors, TheSourcesKeepTheirFloors) {
  const fs::path root = SORVEL_SOURCE_DIR;
  ASSERT_GT(ReadIncludes(root).size(), 100u) << "the sources were not found under " << root;
  const std::vector<std::string> found = Check(root);
  EXPECT_TRUE(found.empty()) << Listed(found);
}

// The checks themselves, on small trees of made-up units.
class IncludeFloorsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("sorvel-floors-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Writes each file with one include line per target.
  void Tree(const std::map<std::string, std::vector<std::string>>& files) {
    fs::remove_all(root_);
    for (const auto& [file, targets] : files) {
      fs::create_directories((root_ / file).parent_path());
      std::ofstream out(root_ / file);
      out << "// " << file << "\n#pragma once\n\n#include <string>\n";
      for (const std::string& target : targets) out << "#include \"" << target << "\"\n";
    }
  }

  fs::path root_;
};

// A small program that keeps the rules; each case adds files that break one.
const std::map<std::string, std::vector<std::string>> kSoundTree = {
    {"console/console.h", {}},
    {"console/console.cpp", {"console/console.h"}},
    {"text/books.cpp", {"text/books.h", "console/console.h", "shell/globals.h"}},
    {"text/books.h", {}},
    {"reader/pager.cpp", {"reader/pager.h", "guides/menu.h", "text/books.h", "shell/globals.h"}},
    {"reader/pager.h", {}},
    {"guides/menu.cpp", {"guides/menu.h", "shell/config.h", "shell/own_files.h"}},
    {"guides/menu.h", {}},
    {"shell/globals.h", {}},
    {"shell/config.cpp", {"shell/config.h", "console/console.h", "shell/globals.h"}},
    {"shell/own_files.cpp", {"shell/own_files.h", "text/books.h"}},
    {"shell/startup.cpp", {"shell/startup.h", "reader/pager.h", "shell/config.h"}},
    {"shell/startup.h", {}},
};

TEST_F(IncludeFloorsFixture, FindsWhatBreaksTheRules) {
  struct Case {
    const char* what;
    std::map<std::string, std::vector<std::string>> added;
    std::vector<std::string> found;  // each a part of one finding, in order
  };
  const Case cases[] = {
      {"a sound tree", {}, {}},
      {"the console reads the global state",
       {{"console/editor.cpp", {"console/console.h", "shell/globals.h"}}},
       {"console/editor.cpp:6 includes shell/globals.h: console/ may not include shell/"}},
      {"the console reaches a screen",
       {{"console/editor.cpp", {"reader/pager.h"}}},
       {"console/ may not include reader/"}},
      {"a screen calls the start-up unit",
       {{"guides/menu.cpp", {"guides/menu.h", "shell/startup.h"}}},
       {"guides/menu.cpp:6 includes shell/startup.h: guides/ may not include shell/",
        "circle: guides/menu -> shell/startup -> reader/pager -> guides/menu"}},
      {"the text layer reaches a screen",
       {{"text/books.cpp", {"text/books.h", "navigation/picker.h"}}},
       {"text/ may not include navigation/"}},
      {"the text layer rewrites the configuration",
       {{"text/books.cpp", {"shell/config.h"}}},
       {"text/ may not include shell/"}},
      {"the global state includes a header",
       {{"shell/globals.h", {"console/console.h"}}},
       {"shell/globals.h:5 includes console/console.h: the global state includes only"}},
      {"a header the screens include reaches up to them",
       {{"shell/config.cpp", {"shell/config.h", "reader/pager.h"}}},
       {"shell/config.cpp:6 includes reader/pager.h: a header that lower floors include",
        "circle: guides/menu -> shell/config -> reader/pager -> guides/menu"}},
      {"an include without its folder",
       {{"reader/pager.cpp", {"pager.h"}}},
       {"reader/pager.cpp:5 includes pager.h: not a header of a floor"}},
      {"two screens of one floor that use each other",
       {{"guides/menu.cpp", {"guides/menu.h", "reader/pager.h"}}},
       {"circle: guides/menu -> reader/pager -> guides/menu (2 units"}},
      {"a circle through a header's own includes",
       {{"console/a.h", {"console/b.h"}},
        {"console/b.cpp", {"console/b.h", "console/c.h"}},
        {"console/c.h", {"console/a.h"}}},
       {"circle: console/a -> console/b -> console/c -> console/a (3 units"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::vector<std::string>> files = kSoundTree;
    for (const auto& [file, targets] : c.added) files[file] = targets;
    Tree(files);
    const std::vector<std::string> found = Check(root_);
    ASSERT_EQ(found.size(), c.found.size()) << Listed(found);
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_NE(found[i].find(c.found[i]), std::string::npos) << found[i];
  }
}

}  // namespace
