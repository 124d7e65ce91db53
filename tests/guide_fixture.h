// Shared set-up of the study guide tests: the standard data set, guides written straight
// into the working directory, and the lines a compiled guide is made of.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/globals.h"
#include "support/scenario.h"

struct GuideSpec {
  std::string title;
  std::vector<std::string> lines;
};

class GuideTest : public ScenarioTest {
 protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    PutStandardData();
    // What start-up sets on a colour display, for tests that call a dialogue directly.
    NormalColor = 11;
    const char* path = getenv("PATH");
    hadPath_ = path != nullptr;
    oldPath_ = hadPath_ ? path : "";
  }

  void TearDown() override {
    if (hadPath_)
      setenv("PATH", oldPath_.c_str(), 1);
    else
      unsetenv("PATH");
    ScenarioTest::TearDown();
  }

  // The printer devices print through "lpr" on the PATH. A stand-in runs the given
  // shell commands with the printed text on its input; NoSpooler leaves none to find.
  void StandInSpooler(const std::string& body) {
    Put("bin/lpr", "#!/bin/sh\n" + body + "\n");
    chmod(Path("bin/lpr").c_str(), 0755);
    setenv("PATH", (dir + "/bin:/usr/bin:/bin").c_str(), 1);
  }
  void NoSpooler() {
    Put("nobin/empty", "");
    setenv("PATH", (dir + "/nobin").c_str(), 1);
  }

  // Starts afresh for another run in the same working directory, its files as the last
  // run left them: the global state reset and a new console.
  void NextRun() {
    ResetGlobals();
    NormalColor = 11;
    con = std::make_unique<HeadlessConsole>();
    UseBackend(con.get());
  }

  // The title list and the sources 1.sgl, 2.sgl, ... of the given guides.
  void PutGuides(const std::vector<GuideSpec>& guides) {
    std::vector<std::string> titles;
    for (size_t i = 0; i < guides.size(); ++i) {
      titles.push_back(guides[i].title);
      Put(std::to_string(i + 1) + ".sgl", DosLines(guides[i].lines));
    }
    Put("sorvel.sgl", DosLines(titles));
  }

  // count guides titled "Guide 1", "Guide 2", ..., each holding the reference GEN 1:i.
  void PutNumberedGuides(int count) {
    std::vector<GuideSpec> guides;
    for (int i = 1; i <= count; ++i)
      guides.push_back({"Guide " + std::to_string(i), {"GEN 1:" + std::to_string(i)}});
    PutGuides(guides);
  }

  // The configuration of the standard data set with other values.
  void PutConfig(int studyGuide, bool keep) {
    Put("sorvel.cfg",
        DosLines({";Sorvel configuration", "Last_File_Read = KJV 1",
                  "Last_Study_Guide = " + std::to_string(studyGuide),
                  std::string("Keep_Compiled_Study_Guides = ") + (keep ? "YES" : "NO")}));
  }

 private:
  std::string oldPath_;
  bool hadPath_ = false;
};

// The lines of a compiled guide around its body.
inline std::string CompiledFile(int n, const std::string& title,
                                const std::vector<std::string>& body) {
  const std::string header = "     [Sorvel Study Guide #" + std::to_string(n) + ": " + title + "]";
  const std::string separator = std::string(" ") + static_cast<char>(255);
  std::vector<std::string> lines = {header, "     TOP OF FILE", separator};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.insert(lines.end(), {separator, "     END OF FILE", header});
  return DosLines(lines);
}
