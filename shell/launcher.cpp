// The installed `sorvel` command: a small launcher in front of the reader.
//
// The reader works in its current directory, where it expects its data files and
// writes its configuration and study guides. An installed program cannot
// ask its users to start it from one shared directory, so the launcher gives each user a
// data directory of their own: $XDG_DATA_HOME/sorvel, or ~/.local/share/sorvel. On the
// first start it makes that directory from the read-only template installed with the
// program, changes into it and replaces itself with the reader, whose exit code, signals
// and terminal are then the reader's own.
//
// The template's large files that the reader only reads (the book texts, the notes, the
// book list, the index and the two guides) are linked, so every user shares one copy and
// an update of the installed data reaches every user. Everything else (the
// configuration, the study guide list and the sample guides) is copied, because the
// reader rewrites, renames and erases those files and they must be the user's own. The
// book texts and the notes are linked one by one inside real directories (kjv, notes and
// its folders): anything the user writes into them then lands in their own directory,
// never in the template.
//
// The directory is built under a temporary name beside it and renamed into place when
// complete, so an interrupted first start never leaves a half-made directory behind.
// An existing directory is used as it is and never touched.
//
// With references as arguments (`sorvel John 3:16`) the reader prints their verses and
// ends; the launcher starts it for that in the user's directory when there is one, else
// in the template, and makes nothing.
//
// The program and the template are found relative to the launcher's own file, so a
// staged (DESTDIR) installation and a moved prefix work without rebuilding.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/translation.h"

namespace fs = std::filesystem;

namespace {

// Exit codes of the launcher itself; once the reader runs, the exit code is its own.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The template's files that the reader never writes: linked, not copied.
constexpr std::array<std::string_view, 9> kLinkedFiles = {
    "sorvel.bkl", "sorvel.idl", "sorvel.idx", "sorvel.doc", "sorv_s_h.txt",
    "sorvel.wdx", "sorvel.tag", "sorvel.sdx", "sorvel.lex"};
// The template's directories whose files are all linked are the translations' book
// directories (kTranslations) and the notes (commentaries and related verses).
constexpr std::string_view kNotesDirectory = "notes";

const char kUsage[] =
    "Usage: sorvel [--help | --version | REFERENCE... | --find [--count] WORDS... |\n"
    "              --strongs NUMBER... | --notes REFERENCE]\n";
const char kHelp[] =
    "\n"
    "Sorvel is a full-screen reader for the King James Bible in an 80x25 terminal.\n"
    "It keeps its data in $XDG_DATA_HOME/sorvel, or ~/.local/share/sorvel when\n"
    "XDG_DATA_HOME is not set, and makes that directory on the first start.\n"
    "\n"
    "In the reader: PgUp/PgDn, Home/End and the arrows move, G goes to a verse,\n"
    "C shows the verse's notes, Esc picks a book, I opens the topical index, S\n"
    "the study guides, W writes the text to a file or printer, and Alt-X ends.\n"
    "See sorvel(1) for the whole story.\n"
    "\n"
    "With references (sorvel John 3:16, sorvel ps 23 jn3:16-18) it prints their\n"
    "verses to standard output, one a line, instead of starting the reader. Lists\n"
    "and ranges are written as footnotes write them: John 3:16,18  Gen 1:1-2:3\n"
    "'Mt 5:3-12; 6:9-13'  Mt-Jn  Jn 3:16- (to the chapter's end).\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --find WORDS...\n"
    "             print the verses that hold all the words, one a line; a word*\n"
    "             matches the words it begins, \"a phrase\" (or one argument with\n"
    "             a blank) a run of words, -word rules a word out, a | b (or\n"
    "             a OR b) takes either, =LORD that case only, God's the\n"
    "             possessive only, and \"in REF\" at the end (in 1jn, in rom-jude,\n"
    "             in gen 1, exo 20) keeps to part of the Bible; exit code 0 when\n"
    "             a verse was found, 1 when none was\n"
    "  --count    with --find, print only the number of verses found\n"
    "  --strongs NUMBER...\n"
    "             print the lexicon entry of each Strong's number (G25, H7225);\n"
    "             --find G25 lists the verses whose words carry it\n"
    "  --notes REFERENCE\n"
    "             print the verse's notes: the commentaries of Matthew Henry,\n"
    "             Scofield and (in the Psalms) Spurgeon, and its related verses\n"
    "             from Nave's Topical Bible\n";

const char kLicence[] =
    "Copyright (c) 2026 The Sorvel developers\n"
    "MIT License: free to use, copy, change and share; no warranty (see LICENSE).\n"
    "The KJV text, Nave's Topical Bible and the commentaries of the notes are in the\n"
    "public domain.\n";

// Says what went wrong on standard error, prefixed with the command's name.
void Complain(const std::string& what) {
  std::fprintf(stderr, "sorvel: %s\n", what.c_str());
}

void Complain(const std::string& what, const std::error_code& ec) {
  Complain(what + ": " + ec.message());
}

// The directory that holds the launcher's own file, with every symbolic link resolved,
// so that a link to the launcher in another bin directory still finds the installation.
bool LauncherDirectory(fs::path& dir) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    Complain("cannot find where the sorvel command is installed (/proc/self/exe)", ec);
    return false;
  }
  dir = self.parent_path();
  return true;
}

// The home directory: $HOME, or the password database's entry when HOME is unset.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
    return pw->pw_dir;
  return {};
}

// The user's data directory. A relative XDG_DATA_HOME is ignored, as the XDG base
// directory rules ask, since it would mean a different directory from every place the
// command is started in.
bool UserDataDirectory(fs::path& dir) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    dir = fs::path(xdg) / "sorvel";
    return true;
  }
  const std::string home = HomeDirectory();
  if (home.empty()) {
    Complain("cannot find your home directory: set HOME or XDG_DATA_HOME");
    return false;
  }
  dir = fs::path(home) / ".local" / "share" / "sorvel";
  return true;
}

bool IsLinkedFile(const fs::path& relative) {
  const fs::path top = *relative.begin();
  if (relative.has_parent_path()) {
    for (const Translation& t : kTranslations)
      if (top == t.directory) return true;
    return top == kNotesDirectory;
  }
  for (std::string_view f : kLinkedFiles)
    if (relative == f) return true;
  return false;
}

// Copies one file into the new directory as the user's own, writable file, and flushes
// it to the disk before the directory is renamed into place.
bool CopyOwnFile(const fs::path& from, const fs::path& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Complain("cannot read " + from.string() + ": " + std::strerror(errno));
    return false;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    Complain("cannot create " + to.string() + ": " + std::strerror(errno));
    close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      Complain("cannot read " + from.string() + ": " + std::strerror(errno));
      ok = false;
      break;
    }
    for (ssize_t done = 0; done < got && ok;) {
      const ssize_t put = write(out, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        Complain("cannot write " + to.string() + ": " + std::strerror(errno));
        ok = false;
      } else {
        done += put;
      }
    }
    if (!ok) break;
  }
  if (ok && fsync(out) != 0) {
    Complain("cannot write " + to.string() + ": " + std::strerror(errno));
    ok = false;
  }
  close(in);
  if (close(out) != 0 && ok) {
    Complain("cannot write " + to.string() + ": " + std::strerror(errno));
    ok = false;
  }
  return ok;
}

// Flushes a directory's entries to the disk; failures only cost durability.
void SyncDirectory(const fs::path& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Fills the empty directory `into` from the template: directories made, read-only files
// linked, the rest copied. Hidden entries are left out.
bool FillFromTemplate(const fs::path& templ, const fs::path& into) {
  std::error_code ec;
  fs::recursive_directory_iterator it(templ, ec), end;
  if (ec) {
    Complain("cannot read the data template " + templ.string(), ec);
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path relative = it->path().lexically_relative(templ);
    const bool isDirectory = it->is_directory(ec);
    if (ec) break;
    if (relative.filename().string().starts_with(".")) {
      if (isDirectory) it.disable_recursion_pending();
      continue;
    }
    const fs::path target = into / relative;
    if (isDirectory) {
      if (mkdir(target.c_str(), 0755) != 0) {
        Complain("cannot create " + target.string() + ": " + std::strerror(errno));
        return false;
      }
    } else if (IsLinkedFile(relative)) {
      fs::create_symlink(fs::absolute(it->path()), target, ec);
      if (ec) break;
    } else if (!CopyOwnFile(it->path(), target)) {
      return false;
    }
  }
  if (ec) {
    Complain("cannot make the data directory from " + templ.string(), ec);
    return false;
  }
  return true;
}

// Makes the user's data directory from the template, unless it exists. Signals that
// would end the launcher are held back meanwhile, so that the temporary directory is
// either renamed into place or removed.
bool MakeDataDirectory(const fs::path& dir, const fs::path& templ) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  if (fs::exists(fs::symlink_status(dir, ec))) {
    Complain(dir.string() + " exists but is not a directory");
    return false;
  }
  if (!fs::is_directory(templ / kTranslations[0].directory, ec) ||
      !fs::is_regular_file(templ / "sorvel.bkl", ec)) {
    Complain("the installed data template " + templ.string() +
             " is missing or incomplete; reinstall Sorvel");
    return false;
  }
  const fs::path parent = dir.parent_path();
  fs::create_directories(parent, ec);
  if (ec) {
    Complain("cannot create " + parent.string(), ec);
    return false;
  }

  sigset_t hold, previous;
  sigemptyset(&hold);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) sigaddset(&hold, s);
  sigprocmask(SIG_BLOCK, &hold, &previous);

  std::string pattern = (parent / ("." + dir.filename().string() + ".new-XXXXXX")).string();
  bool ok = mkdtemp(pattern.data()) != nullptr;
  const fs::path building = pattern;
  if (!ok) {
    Complain("cannot create a directory in " + parent.string() + ": " + std::strerror(errno));
  } else {
    // mkdtemp makes the directory private; give it the mode of any new directory.
    const mode_t mask = umask(0);
    umask(mask);
    if (chmod(building.c_str(), 0755 & ~mask) != 0) {
      Complain("cannot set the mode of " + building.string() + ": " + std::strerror(errno));
      ok = false;
    }
    ok = ok && FillFromTemplate(templ, building);
    if (ok) {
      SyncDirectory(building);
      if (rename(building.c_str(), dir.c_str()) != 0) {
        const int err = errno;
        // Another start may have made the directory meanwhile: then that one is used.
        if (!fs::is_directory(dir, ec)) {
          Complain("cannot create " + dir.string() + ": " + std::strerror(err));
          ok = false;
        }
      } else {
        SyncDirectory(parent);
      }
    }
    fs::remove_all(building, ec);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

// A data directory made from a template that has since been moved or removed has links
// that point nowhere, and the reader would stop at its first file with a bare error
// number. Saying so here tells the user what to do; nothing is changed.
bool LinksReachTemplate(const fs::path& dir) {
  for (std::string_view f : kLinkedFiles) {
    const fs::path link = dir / f;
    std::error_code ec;
    if (fs::is_symlink(link, ec) && !fs::exists(link, ec)) {
      Complain(link.string() + " links to " + fs::read_symlink(link, ec).string() +
               ", which is missing: reinstall Sorvel where it was, or move " + dir.string() +
               " aside to start afresh");
      return false;
    }
  }
  return true;
}

int RunReader(const fs::path& program, const fs::path& dir) {
  if (chdir(dir.c_str()) != 0) {
    Complain("cannot change into " + dir.string() + ": " + std::strerror(errno));
    return kExitFailure;
  }
  std::string name = program.string();
  char* argv[] = {name.data(), nullptr};
  execv(name.c_str(), argv);
  Complain("cannot start " + name + ": " + std::strerror(errno));
  return kExitFailure;
}

// Prints the verses that the arguments name, or that a word search (--find) finds, or
// lexicon entries (--strongs), or a verse's notes (--notes).
// Printing only reads the book texts, so it reads them from the user's own data
// directory when there is one, and otherwise from the installed template: a first
// `sorvel John 3:16` makes no directory.
int PrintFromData(const fs::path& program, const fs::path& templ, const fs::path& dir, int argc,
                  char** argv) {
  std::error_code ec;
  const fs::path from = fs::is_directory(dir, ec) ? dir : templ;
  if (chdir(from.c_str()) != 0) {
    Complain("cannot change into " + from.string() + ": " + std::strerror(errno));
    return kExitFailure;
  }
  std::string name = program.string();
  std::vector<char*> args = {name.data()};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  execv(name.c_str(), args.data());
  Complain("cannot start " + name + ": " + std::strerror(errno));
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // A word search hands its words to the reader as they are, "-word" ones too, and so
  // does a lexicon look-up its numbers, and the notes their reference.
  const bool find = argc >= 2 && (std::string_view(argv[1]) == "--find" ||
                                  std::string_view(argv[1]) == "--strongs" ||
                                  std::string_view(argv[1]) == "--notes");
  if (argc == 2 && !find) {
    const std::string_view arg = argv[1];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    }
    if (arg == "--version") {
      std::printf("sorvel %s\n%s", SORVEL_VERSION, kLicence);
      return std::fflush(stdout) == 0 ? 0 : kExitFailure;
    }
  }
  // Anything else that looks like an option is refused here, before any directory is
  // made; the rest are references for the reader to print.
  for (int i = 1; i < argc && !find; ++i) {
    const std::string_view arg = argv[i];
    if (arg.size() > 1 && arg[0] == '-') {
      Complain("unknown argument '" + std::string(arg) + "'");
      std::fputs(kUsage, stderr);
      return kExitUsage;
    }
  }

  fs::path bin;
  if (!LauncherDirectory(bin)) return kExitFailure;
  const fs::path program = (bin / SORVEL_PROGRAM_FROM_BIN).lexically_normal();
  const fs::path templ = (bin / SORVEL_TEMPLATE_FROM_BIN).lexically_normal();
  if (access(program.c_str(), X_OK) != 0) {
    Complain("the reader " + program.string() + " is missing (" + std::strerror(errno) +
             "); reinstall Sorvel");
    return kExitFailure;
  }
  fs::path dir;
  if (!UserDataDirectory(dir)) return kExitFailure;
  if (argc > 1) return PrintFromData(program, templ, dir, argc, argv);
  if (!MakeDataDirectory(dir, templ) || !LinksReachTemplate(dir)) return kExitFailure;
  return RunReader(program, dir);
}
