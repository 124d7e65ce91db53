// The notice shown while the terminal is smaller than 80x25, where every key but Ctrl-C
// is dropped: it must say how to leave, whatever the width it is wrapped to.
#include <gtest/gtest.h>

#include <string>

#include "console/ansi_output.h"

namespace {

// The notice's words as the terminal shows them, its rows joined by blanks.
std::string NoticeWords(int cols, int rows) {
  AnsiRenderer r;
  const std::string out = r.RenderSizeNotice(cols, rows);
  std::string words;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\e') {
      while (i < out.size() && !(out[i] >= '@' && out[i] <= '~' && out[i] != '[')) ++i;
      if (!words.empty() && words.back() != ' ') words += ' ';
      continue;
    }
    words += out[i];
  }
  return words;
}

TEST(SizeNoticeTest, SaysThatCtrlCEndsTheProgram) {
  struct Size {
    int cols, rows;
  };
  for (const Size s : {Size{79, 25}, Size{80, 24}, Size{40, 20}, Size{120, 10}}) {
    const std::string words = NoticeWords(s.cols, s.rows);
    EXPECT_NE(words.find("press Ctrl-C to end the program"), std::string::npos)
        << s.cols << "x" << s.rows << ": " << words;
    EXPECT_NE(words.find("this one is " + std::to_string(s.cols) + "x" + std::to_string(s.rows)),
              std::string::npos)
        << words;
  }
}

}  // namespace
