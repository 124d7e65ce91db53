// Running mod2imp, splitting its records, reading Bible keys, and the private module tree.
#include "data/builder/sword_module.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <sstream>

#include "data/builder/books.h"

// Exports SWORD modules by running mod2imp as a child process, and turns its output into records
// and verse numbers. ExportModule starts the child through Run, which collects both outputs, and
// throws ModuleError for a bad status, an empty dump or a message on the error output.
// ParseModuleRecords then splits the dump by key, and ParseModuleVerseKey reads a key against the
// table of book names. For a module whose configuration needs other settings, MakeModuleTree must
// run first, since the tree it returns is what Run passes on as SWORD_PATH.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// SWORD's English book names, in the order of the 66 books.
const char* const kModuleBookNames[kBooks] = {"Genesis",
                                              "Exodus",
                                              "Leviticus",
                                              "Numbers",
                                              "Deuteronomy",
                                              "Joshua",
                                              "Judges",
                                              "Ruth",
                                              "I Samuel",
                                              "II Samuel",
                                              "I Kings",
                                              "II Kings",
                                              "I Chronicles",
                                              "II Chronicles",
                                              "Ezra",
                                              "Nehemiah",
                                              "Esther",
                                              "Job",
                                              "Psalms",
                                              "Proverbs",
                                              "Ecclesiastes",
                                              "Song of Solomon",
                                              "Isaiah",
                                              "Jeremiah",
                                              "Lamentations",
                                              "Ezekiel",
                                              "Daniel",
                                              "Hosea",
                                              "Joel",
                                              "Amos",
                                              "Obadiah",
                                              "Jonah",
                                              "Micah",
                                              "Nahum",
                                              "Habakkuk",
                                              "Zephaniah",
                                              "Haggai",
                                              "Zechariah",
                                              "Malachi",
                                              "Matthew",
                                              "Mark",
                                              "Luke",
                                              "John",
                                              "Acts",
                                              "Romans",
                                              "I Corinthians",
                                              "II Corinthians",
                                              "Galatians",
                                              "Ephesians",
                                              "Philippians",
                                              "Colossians",
                                              "I Thessalonians",
                                              "II Thessalonians",
                                              "I Timothy",
                                              "II Timothy",
                                              "Titus",
                                              "Philemon",
                                              "Hebrews",
                                              "James",
                                              "I Peter",
                                              "II Peter",
                                              "I John",
                                              "II John",
                                              "III John",
                                              "Jude",
                                              "Revelation of John"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

std::string FirstLine(const std::string& text) {
  return Trim(text.substr(0, text.find('\n')));
}

// Gives -1 for anything but one to four digits: "12" gives 12, while "", "4-5" and "12345" give
// -1. The limit of four digits keeps the value at 9999 or less, so the sum cannot overflow.
int ParseNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Output {
  std::string out, err;
  // The exit code, 128 plus the signal number for a child ended by a signal, or -1 when the child
  // could not be started.
  int status = 0;
};

// Runs argv with SWORD_PATH set to swordPath (when given), collecting both outputs.
Output Run(const std::vector<std::string>& argv, const fs::path& swordPath) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0) throw ModuleError(std::string("cannot make a pipe: ") + strerror(errno));
  if (pipe(errPipe) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    throw ModuleError(std::string("cannot make a pipe: ") + strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);

  // An inherited SWORD_PATH is dropped even when swordPath is empty, since the child would
  // otherwise be pointed at the tree it names instead of the installed modules.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "SWORD_PATH=", 11) != 0) env.emplace_back(*e);
  if (!swordPath.empty()) env.push_back("SWORD_PATH=" + swordPath.string());
  std::vector<char*> envp, args;
  // The pointers are taken only once env is complete: a later push_back could move the strings and
  // leave the pointers dangling.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argCopy = argv;
  for (std::string& a : argCopy) args.push_back(a.data());
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must be closed before reading: while one stays open here, read never
  // reports the end of the output and the loop below would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  Output result;
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.status = -1;
    return result;
  }
  // Both pipes are watched together. Reading one to its end first could hang, with the child
  // blocked on writing to the other, full pipe.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int openCount = 2;
  char buffer[65536];
  while (openCount > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // revents is tested against 0 rather than POLLIN because a closed write end may be reported
      // as POLLHUP alone; the read then returns 0 and ends that pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll skips negative descriptors and sets their revents to 0, so a finished pipe stays in
        // the array without waking the loop.
        fds[i].fd = -1;
        --openCount;
      }
    }
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) close(f.fd);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// "Key=Value" of a configuration line, or false.
bool SplitSetting(const std::string& line, std::string& key, std::string& value) {
  // The first "=" splits the line, so a value may hold more of them: "About=a=b" gives "About" and
  // "a=b". An empty line has no "=" and is refused before line[0] is read.
  const size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0 || line[0] == '#' || line[0] == '[') return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  return true;
}

}  // namespace

// Each line goes to the record opened last: the lines "$$$Genesis 1:1", "In", "", "$$$Genesis
// 1:2", "And" give two records with the texts "In" and "And". Empty lines between two lines of
// text are kept.
std::vector<SwordRecord> ParseModuleRecords(std::string_view dump) {
  std::vector<SwordRecord> records;
  size_t start = 0;
  while (start < dump.size()) {
    size_t end = dump.find('\n', start);
    if (end == std::string_view::npos) end = dump.size();
    std::string_view line = dump.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 3) == "$$$") {
      records.push_back({std::string(line.substr(3)), {}});
    } else if (!records.empty()) {
      records.back().text.append(line);
      records.back().text += '\n';
    }
  }
  // The line end that closes an entry, and the empty lines mod2imp writes after one.
  for (SwordRecord& r : records)
    while (!r.text.empty() && r.text.back() == '\n') r.text.pop_back();
  return records;
}

std::string ExportModule(const ModuleSource& source) {
  const std::string hint =
      "; it comes with the Debian package(s) " + source.packages + " (as root: make packages)";
  Output run = Run({"mod2imp", source.module}, source.swordPath);
  // 127 is the usual exit code for a command that could not be executed, which a system may give
  // from the child instead of an error from posix_spawnp.
  if (run.status == -1 || run.status == 127)
    throw ModuleError(
        "cannot run mod2imp, which comes with the Debian package libsword-utils "
        "(as root: make packages)");
  const std::string where = source.swordPath.empty() ? "" : " in " + source.swordPath.string();
  if (run.status != 0 || run.out.empty()) {
    std::string why = FirstLine(run.err);
    if (why.rfind("mod2imp: ", 0) == 0) why.erase(0, 9);
    throw ModuleError("the SWORD module " + source.module + " cannot be read" + where +
                      (why.empty() ? "" : " (mod2imp: " + why + ")") + hint);
  }
  if (!run.err.empty())
    throw ModuleError("mod2imp " + source.module + where + " reported \"" + FirstLine(run.err) +
                      "\": the module's files do not match its configuration" + hint);
  // A member of a local is not moved on return by itself; without std::move the whole dump would
  // be copied.
  return std::move(run.out);
}

std::vector<std::string> ExportModules(const std::vector<ModuleSource>& sources) {
  std::vector<std::future<std::string>> runs;
  for (const ModuleSource& s : sources)
    runs.push_back(std::async(std::launch::async, [&s] { return ExportModule(s); }));
  // A ModuleError thrown in a run is stored in its future and comes out of get; waiting for all of
  // them first ensures that no export still runs when an error is passed on.
  for (std::future<std::string>& r : runs) r.wait();
  std::vector<std::string> outputs;
  for (std::future<std::string>& r : runs) outputs.push_back(r.get());
  return outputs;
}

std::vector<SwordRecord> ReadModule(const ModuleSource& source) {
  return ParseModuleRecords(ExportModule(source));
}

const char* ModuleBookName(int book) {
  return kModuleBookNames[book - 1];
}

// The key is read from its right end because book names can hold blanks: in "I Samuel 3:4" the
// last colon is at 10 and the last blank before it at 8, which leaves "3", "4" and the name "I
// Samuel". The name must match the table exactly, case included.
std::optional<VerseId> ParseModuleVerseKey(std::string_view key) {
  const size_t colon = key.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const size_t blank = key.rfind(' ', colon);
  if (blank == std::string_view::npos) return std::nullopt;
  const int chapter = ParseNumber(key.substr(blank + 1, colon - blank - 1));
  const int verse = ParseNumber(key.substr(colon + 1));
  if (chapter < 0 || verse < 0) return std::nullopt;
  const std::string_view name = key.substr(0, blank);
  for (int b = 1; b <= kBooks; ++b)
    if (name == kModuleBookNames[b - 1]) return VerseId{b, chapter, verse};
  return std::nullopt;
}

fs::path FindModuleConf(const fs::path& swordRoot, std::string_view module) {
  // Built in steps: GCC 12 warns falsely about "[" + std::string at -O2.
  std::string wanted = "[";
  wanted += Lower(module);
  wanted += ']';
  std::error_code ec;
  // With ec given, a missing mods.d yields no entries instead of throwing, so it ends in the
  // ModuleError below.
  for (const fs::directory_entry& e : fs::directory_iterator(swordRoot / "mods.d", ec)) {
    std::ifstream in(e.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string t = Lower(Trim(line));
      if (t.empty() || t[0] == '#') continue;
      if (t == wanted) return e.path();
      break;  // the section line comes first
    }
  }
  throw ModuleError("the SWORD module " + std::string(module) + " is not installed under " +
                    (swordRoot / "mods.d").string());
}

// Edits the configuration in memory and checks DataPath before it clears tree, so a module that is
// not found leaves an earlier tree as it was. Whatever else stands at tree is deleted.
fs::path MakeModuleTree(const fs::path& tree, const fs::path& swordRoot, std::string_view module,
                        const std::vector<std::pair<std::string, std::string>>& settings) {
  const fs::path conf = FindModuleConf(swordRoot, module);
  std::ifstream in(conf);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::string dataPath;
  // Marks the settings that found their line. The others are inserted below from last to first at
  // the same place, so they end up in the order given.
  std::vector<bool> done(settings.size(), false);
  for (std::string& line : lines) {
    std::string key, value;
    if (!SplitSetting(line, key, value)) continue;
    if (key == "DataPath") dataPath = value;
    for (size_t i = 0; i < settings.size(); ++i)
      if (key == settings[i].first && !done[i]) {
        line = settings[i].first + "=" + settings[i].second;
        done[i] = true;
      }
  }
  // A setting the configuration lacks goes right after the section line.
  for (size_t i = settings.size(); i-- > 0;)
    if (!done[i]) lines.insert(lines.begin() + 1, settings[i].first + "=" + settings[i].second);
  if (dataPath.empty())
    throw ModuleError(conf.string() + " has no DataPath for the module's files");

  // DataPath is relative to the module library's root ("./modules/comments/zcom/mhcc/").
  fs::path relative = fs::path(dataPath).lexically_normal();
  // Normalizing turns "./modules/comments/zcom/mhcc/" into "modules/comments/zcom/mhcc/"; the
  // trailing slash must go, or parent_path would strip only the empty last part instead of the
  // name.
  std::string rel = relative.string();
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  // An absolute path, or one that climbs out with "..", would put the link outside tree, so it is
  // refused.
  if (rel.empty() || relative.is_absolute() || rel.rfind("..", 0) == 0)
    throw ModuleError(conf.string() + ": DataPath " + dataPath + " is not inside the library");
  // A dictionary's DataPath names its files' common start ("./modules/lexdict/zld/nave/nave"):
  // then the directory that holds them is linked.
  fs::path linked = rel;
  // When "modules/lexdict/zld/nave/nave" is not a directory, "modules/lexdict/zld/nave" is linked,
  // and the files' common start still resolves through it.
  if (!fs::is_directory(swordRoot / linked)) linked = linked.parent_path();
  // remove_all deletes a symbolic link itself and does not follow it, so the installed files
  // behind an earlier link stay.
  fs::remove_all(tree);
  fs::create_directories(tree / "mods.d");
  fs::create_directories((tree / linked).parent_path());
  // The target is made absolute because a relative one would be resolved from the link's own
  // directory, not from the working directory.
  fs::create_directory_symlink(fs::absolute(swordRoot / linked), tree / linked);
  std::ofstream out(tree / "mods.d" / conf.filename());
  for (const std::string& line : lines) out << line << "\n";
  // Flushing first brings a failed write, such as on a full disk, into the stream's state before
  // it is tested.
  out.flush();
  if (!out) throw ModuleError("cannot write " + (tree / "mods.d" / conf.filename()).string());
  return tree;
}
