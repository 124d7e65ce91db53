// A whole run of the program driven by arbitrary keys, on a small sound data set: every
// screen and dialogue the keys reach, with the shared state checked before every key.
// The input is the key sequence: a 0 byte and the byte after it are an extended key
// (that scan code), any other byte is a character. Alt-X and Ctrl-Break are dropped, as
// are "/" and "\", so that a name typed into a field stays inside the working directory.
// With nothing wrong in the data, the run must never end by itself: running out of keys
// is its only end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/headless.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/state_checks.h"
#include "fuzz/targets.h"
#include "shell/startup.h"

namespace {

class CheckingConsole : public HeadlessConsole {
 public:
  Key ReadKey() override {
    if (const std::string fault = fuzz::SharedStateFault(); !fault.empty()) fuzz::Fail(fault);
    return HeadlessConsole::ReadKey();
  }
};

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Book(const std::string& code, int chapters, int verses) {
  std::string text;
  for (int c = 1; c <= chapters; ++c)
    for (int v = 1; v <= verses; ++v) {
      const std::string ref = std::to_string(c) + ":" + std::to_string(v);
      text += "\x1f" + code + " " + ref + " Text of " + code + " " + ref + ".\r\n";
      if (v % 7 == 0) text += " and more of it\r\n";
    }
  return text;
}

void PutDataSet() {
  std::string books;
  const char* codes[] = {"GEN", "EXO", "LEV"};
  for (int i = 1; i <= 66; ++i)
    books += (i <= 3 ? std::string(codes[i - 1]) : "B" + std::to_string(i)) + " Book " +
             std::to_string(i) + "\r\n";
  fuzz::Put("sorvel.bkl", books);
  fuzz::Put("kjv/GEN.txt", Book("GEN", 3, 30));
  fuzz::Put("kjv/EXO.txt", Book("EXO", 2, 25));
  fuzz::Put("kjv/LEV.txt", Book("LEV", 1, 10));
  fuzz::Put("sorvel.idl", Lines({"Alpha", "Beta", "Gamma", "Delta"}));
  fuzz::Put("sorvel.idx",
            Lines({"index=Alpha", "1: 1: 3", "1: 3: 5", "2: 2: 10", "3: 1: 1", "", "index=Beta",
                   "2: 1: 7", "70: 1: 1", "", "index=Delta", "1: 2: 1", ""}));
  fuzz::Put("sorvel.cfg", Lines({";Sorvel configuration", "Last_File_Read = KJV 1",
                                 "Last_Study_Guide = 2", "Keep_Compiled_Study_Guides = NO"}));
  fuzz::Put("sorvel.doc", Lines({" Users guide line 1", " Users guide line 2"}));
  fuzz::Put("I_READ.DOC", "");
  fuzz::Put("sorv_s_h.txt", Lines({"Study guide help", "", "More help"}));
  fuzz::Put("sorvel.sgl", Lines({"First", "Second", "Third"}));
  fuzz::Put("1.sgl", Lines({"[One]", "GEN 1:1-3", "EXO 2:4"}));
  fuzz::Put("2.sgl", Lines({"GEN 2:5-", "XYZ 1:1"}));
  fuzz::Put("3.sgl", Lines({"[Three]", "LEV 1:2-1"}));
  fuzz::Put("g.txt", Lines({"Added", "GEN 3:1-2"}));
}

}  // namespace

int fuzz::FuzzSession(const uint8_t* data, size_t size) {
  FreshState();
  PutDataSet();
  static std::unique_ptr<CheckingConsole> con;
  con = std::make_unique<CheckingConsole>();
  for (size_t i = 0; i < size && i < 4000; ++i) {
    if (data[i] == 0) {
      if (++i == size) break;
      if (data[i] != 0 && data[i] != 45) con->Press(ExtendedKey(data[i]));
    } else if (data[i] != '/' && data[i] != '\\') {
      con->Press(PlainKey(data[i]));
    }
  }
  UseBackend(con.get());
  try {
    const int code = RunProgram();
    fuzz::Fail("the run ended by itself with exit code " + std::to_string(code));
  } catch (const ScriptExhausted&) {
    // the normal end
  }
  UseBackend(nullptr);
  return 0;
}
