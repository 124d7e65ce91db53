// The program on a pseudo-terminal under the environments a Linux user may have: a
// locale that is not UTF-8 (LC_ALL=C) must give a screen of ASCII bytes with the box
// lines in the VT100 line-drawing set, and a terminal that cannot move the cursor (TERM
// dumb, empty or unset) must be refused with a message and exit code 1, the data
// directory untouched.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void PutFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A data directory whose first start shows the users' guide, with a frame of box lines
// in it, after the error line.
void PutDataDirectory(const fs::path& dir) {
  std::string books;
  for (int i = 1; i <= 66; ++i)
    books += "B" + std::to_string(i) + " Book " + std::to_string(i) + "\r\n";
  PutFile(dir / "sorvel.bkl", books);
  PutFile(dir / "sorvel.idl", "Alpha\r\n");
  PutFile(dir / "sorvel.idx", "index=Alpha\r\n1: 1: 1\r\n\r\n");
  PutFile(dir / "sorvel.doc", " Users guide \xDA\xC4\xBF \x03\r\n");
  PutFile(dir / "sorvel.cfg", ";cfg\r\nLast_File_Read = KJV 1\r\n");
}

struct PtyRun {
  std::string output;
  int exitCode = -1;
};

// What to type once the output (since the last keys typed) shows a text.
struct Step {
  std::string ready;
  std::string keys;
};

// Runs the program on an 80x25 pty with the given environment (nothing else of the
// test's), types each step's keys once its text shows, and collects everything it
// writes until it ends.
PtyRun RunOnPty(const fs::path& dir, const std::vector<std::string>& env,
                const std::vector<Step>& steps) {
  PtyRun run;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    ADD_FAILURE() << "forkpty failed";
    return run;
  }
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    std::vector<char*> envp;
    std::vector<std::string> copy = env;
    // ASan's own options pass through, so that a sanitizer build reports as usual.
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
      copy.push_back(std::string("ASAN_OPTIONS=") + asan);
    for (std::string& e : copy) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>("sorvel"), nullptr};
    execve(SORVEL_BINARY, argv, envp.data());
    _exit(121);
  }
  size_t step = 0, seen = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  bool ended = false;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) run.output.append(buffer, static_cast<size_t>(n));
    }
    if (step < steps.size() && run.output.find(steps[step].ready, seen) != std::string::npos) {
      const std::string& keys = steps[step].keys;
      if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        ADD_FAILURE() << "could not type";
      seen = run.output.size();
      ++step;
    }
    if (!ended && waitpid(child, &status, WNOHANG) == child) ended = true;
    if (ended && !(p.revents & POLLIN)) break;
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ADD_FAILURE() << "the program did not end; it wrote: " << run.output;
  }
  close(master);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

class TerminalEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sorvel-termenv-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    PutDataDirectory(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(TerminalEnvTest, CLocaleDrawsLineDrawingAndNoByteAbove127) {
  // The book file is missing, so the first start shows the error line, then the users'
  // guide with its frame and heart; Alt-X ends.
  const PtyRun run = RunOnPty(dir_, {"LC_ALL=C", "TERM=xterm", "HOME=/nonexistent"},
                              {{"Hit Enter", "\r"}, {"Users guide", "\ex"}});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  size_t high = 0;
  for (unsigned char b : run.output) high += b > 127;
  EXPECT_EQ(high, 0u) << run.output;
  EXPECT_NE(run.output.find("\e(0"), std::string::npos) << "no line-drawing set selected";
  EXPECT_NE(run.output.find("\e(0lqk"), std::string::npos) << "the guide's frame is not drawn";
  EXPECT_NE(run.output.find("Users guide"), std::string::npos);
}

TEST_F(TerminalEnvTest, CtrlCOutsideUtf8LeavesTheTerminalInAscii) {
  const PtyRun run = RunOnPty(dir_, {"LC_ALL=C", "TERM=xterm", "HOME=/nonexistent"},
                              {{"Hit Enter", "\r"}, {"Users guide", "\x03"}});
  EXPECT_EQ(run.exitCode, 255);
  const std::string restore = "\e(B\e[0m\e[?7h\e[?25h";
  ASSERT_GE(run.output.size(), restore.size());
  EXPECT_NE(run.output.find(restore, run.output.size() - 40), std::string::npos) << run.output;
}

TEST_F(TerminalEnvTest, DumbOrMissingTerminalIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
  };
  const Case cases[] = {
      {"dumb", {"TERM=dumb", "LANG=C.UTF-8"}},
      {"empty", {"TERM=", "LANG=C.UTF-8"}},
      {"unset", {"LANG=C.UTF-8"}},
  };
  for (const Case& c : cases) {
    const PtyRun run = RunOnPty(dir_, c.env, {});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.output.find("needs a terminal that can move the cursor"), std::string::npos)
        << c.name << ": " << run.output;
    // Nothing was drawn or changed: no escape sequence, no first-run marker.
    EXPECT_EQ(run.output.find('\e'), std::string::npos) << c.name << ": " << run.output;
    EXPECT_FALSE(fs::exists(dir_ / "I_READ.DOC")) << c.name;
  }
}

}  // namespace
