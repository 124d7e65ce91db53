// The fuzz targets' shared harness: one temporary working directory per process, emptied
// before every input, and the headless console standing in for the user.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "console/file_services.h"
#include "reader/document.h"
#include "shell/globals.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Gives each fuzz input a clean program and an empty directory, and sorts the ways a call can end.
// FreshRun resets the program through FreshState, then installs a new console; targets then write
// files with Put and run the program inside Call. The directory path, the console and the fail
// handler are kept for the whole process, so a run must begin with FreshRun or FreshState before
// it uses Put, Has or Get.
std::string workDir;
FailHandler failHandler = nullptr;
std::unique_ptr<HeadlessConsole> console;

// Runs at process exit. It leaves the directory before deleting it, and uses the error code
// overloads so that a failed cleanup throws nothing.
void RemoveWorkDir() {
  if (workDir.empty()) return;
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(workDir, ignored);
}

void EnterWorkDir() {
  if (workDir.empty()) {
    // A memory file system where there is one: the rewrites flush their scratch copies
    // to the disk, which would make disk-backed fuzzing a hundred times slower.
    std::error_code ec;
    const fs::path base =
        fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp overwrites the X's in place, so the template has to be a writable string; afterwards
    // it holds the real path.
    std::string tmpl = (base / "sorvel-fuzz-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) Fail("cannot make a working directory");
    workDir = tmpl;
    std::atexit(RemoveWorkDir);
  }
  // Done for every input, not just the first, so a changed current directory does not carry over.
  if (chdir(workDir.c_str()) != 0) Fail("cannot enter the working directory");
  for (const auto& entry : fs::directory_iterator(workDir)) fs::remove_all(entry.path());
}

}  // namespace

void FreshState() {
  // Comes before FreshRun replaces the console, because the backend was given as a raw pointer to
  // the old one, which that assignment destroys.
  UseBackend(nullptr);
  ResetGlobals();
  ResetFileServices();
  EnterWorkDir();
}

HeadlessConsole& FreshRun(int enters) {
  FreshState();
  console = std::make_unique<HeadlessConsole>();
  for (int i = 0; i < enters; ++i) console->Press(PlainKey(ascii::kEnter));
  UseBackend(console.get());
  NormalColor = 11;
  return *console;
}

void Put(std::string_view name, std::string_view bytes) {
  const fs::path path = fs::path(workDir) / std::string(name);
  // Subdirectories such as "kjv" are removed between inputs, so they are made again on demand.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) Fail("cannot write " + path.string());
}

bool Has(std::string_view name) {
  return fs::exists(fs::path(workDir) / std::string(name));
}

// A file that cannot be opened reads as an empty string; use Has to tell a missing file from an
// empty one.
std::string Get(std::string_view name) {
  std::ifstream in(fs::path(workDir) / std::string(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Other exceptions pass through, including one thrown by the fail handler when Fail is called
// inside the call.
bool Call(const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const ProgramEnd&) {
    return false;  // the I/O error stop, or an Alt-X among the keys
  } catch (const ScriptExhausted& e) {
    Fail(std::string("the harness gave too few keys: ") + e.what());
  }
}

std::vector<std::string> Split(const uint8_t* data, size_t size, size_t parts) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kCut = "\n@@\n";
  std::vector<std::string> pieces;
  size_t from = 0;
  // The last piece keeps any further separators: with three parts, a fourth section stays attached
  // to the third.
  while (pieces.size() + 1 < parts) {
    const size_t at = input.find(kCut, from);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(input.substr(from, at - from));
    from = at + kCut.size();
  }
  pieces.emplace_back(input.substr(from));
  // Pads with empty strings, so callers can index every part without checking the count.
  pieces.resize(parts);
  return pieces;
}

void SetFailHandler(FailHandler handler) {
  failHandler = handler;
}

void Fail(const std::string& what) {
  // A handler is expected to throw; if it returns, the abort below still keeps the promise not to
  // return.
  if (failHandler != nullptr) failHandler(what);
  std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
  std::abort();
}

// Needs a fresh run first, as it writes into the working directory. LoadDocument is not wrapped in
// Call here, so a ProgramEnd would reach the caller.
void LoadSmallBook() {
  BookTable[1] = {"GEN", "Genesis"};
  BookTable[2] = {"EXO", "Exodus"};
  std::string book;
  for (int c = 1; c <= 2; ++c)
    for (int v = 1; v <= 12; ++v) {
      const std::string ref = std::to_string(c) + ":" + std::to_string(v);
      book += "\x1fGEN " + ref + " Text of GEN " + ref + ".\r\n";
    }
  Put("kjv/GEN.txt", book);
  // The literal is split after \x1f because E is a hexadecimal digit and would be read as part of
  // the escape; the G of GEN above is not.
  Put("kjv/EXO.txt",
      "\x1f"
      "EXO 1:1 In Egypt.\r\n\x1f"
      "EXO 1:2 Names.\r\n");
  Put("sorvel.doc", " Users guide line 1\r\n Users guide line 2\r\n");
  Put("I_READ.DOC", "");
  ChooseBook(1);
  LoadDocument();
  PageTop = PageStart = ListHead->next;
}

}  // namespace fuzz
