// The terminal renderer without a terminal: its bytes are fed to a small VT emulator that
// understands only what the renderer may send (anything else fails the test), and the
// emulated screen is compared with the model. Byte counts show that only changes go out.
#include "console/ansi_output.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"

namespace {

// The adapter has blue in bit 0 and red in bit 2, ANSI the other way round, so the table swaps
// them. Attribute 0x1E has background 1, which becomes 4 (SGR 44), and foreground 6 plus the
// bright bit, which becomes 3 + 8 = 11 (SGR 93).
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The emulated terminal. Autowrap is off, as the backend sets it at start.
class Vt {
 public:
  struct VCell {
    char32_t ch = ' ';
    // The default is kept apart from black, 0, so a cell that was never given a colour does not
    // pass for one painted black.
    int fg = -1, bg = -1;  // ANSI numbers, foregrounds 8..15 bright; -1 the default
    bool blink = false;
    bool underline = false;
  };

  explicit Vt(int cols = kScreenCols) : cols_(cols), cells_(kScreenRows * cols) {}

  // No state of a half-read sequence is kept between calls, so each call must be given whole
  // escape sequences and whole UTF-8 characters.
  void Feed(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
      const uint8_t b = s[i];
      if (b == 0x1b) {
        i = Escape(s, i + 1);
      } else if (b == '\r') {
        col = 1, ++i;
      } else if (b == '\a') {
        ++bells, ++i;
      } else if (b < 0x20) {
        // Even a line feed fails here: the renderer has to move down with escape sequences.
        ADD_FAILURE() << "control byte " << int(b);
        ++i;
      } else {
        i = Text(s, i);
      }
    }
  }

  // Column first, then row, both counted from 1 as in the escape sequences; nothing checks the
  // range.
  VCell& At(int c, int r) { return cells_[(r - 1) * cols_ + (c - 1)]; }

  int row = 1, col = 1;
  bool cursorVisible = true;
  int style = 0, bells = 0;

 private:
  size_t Text(std::string_view s, size_t i) {
    const uint8_t b = s[i];
    // The lead byte gives the length, and each following byte adds six bits. The heart arrives as
    // E2 99 A5: 2, then 0x99, then 0x2665.
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[i + k]) & 0x3F);
    // Bold turns one of the eight plain colours into its bright twin, so "1;33" and "93" both
    // store 11. The default colour and the colours already bright are left as they are.
    At(col, row) = VCell{cp, bold_ && fg_ >= 0 && fg_ < 8 ? fg_ + 8 : fg_, bg_, blink_, underline_};
    // At the right edge the cursor stays put, so a further character would overwrite the last cell
    // and show up as a mismatch.
    if (col < cols_) ++col;
    return i + len;
  }

  void Scroll(int direction) {
    // Rows brought in take the background in force at the time, so a scroll sent under the wrong
    // colour shows in the comparison.
    const VCell blank{' ', -1, bg_, false};
    if (direction > 0) {
      // Going down from the top reads each row before it is overwritten; the other direction has
      // to start from the bottom for the same reason.
      for (int r = top_; r < bottom_; ++r)
        for (int c = 1; c <= cols_; ++c) At(c, r) = At(c, r + 1);
      for (int c = 1; c <= cols_; ++c) At(c, bottom_) = blank;
    } else {
      for (int r = bottom_; r > top_; --r)
        for (int c = 1; c <= cols_; ++c) At(c, r) = At(c, r - 1);
      for (int c = 1; c <= cols_; ++c) At(c, top_) = blank;
    }
  }

  size_t Escape(std::string_view s, size_t i) {
    if (i >= s.size()) {
      ADD_FAILURE() << "Esc at the end";
      return i;
    }
    // Index scrolls the region only from its bottom row. On any other row it just moves the cursor
    // down, stopping at the last row of the screen.
    if (s[i] == 'D') {
      if (row == bottom_)
        Scroll(+1);
      else if (row < kScreenRows)
        ++row;
      return i + 1;
    }
    // Reverse index is the mirror image: it scrolls from the top row of the region and otherwise
    // moves up as far as row 1.
    if (s[i] == 'M') {
      if (row == top_)
        Scroll(-1);
      else if (row > 1)
        --row;
      return i + 1;
    }
    if (s[i] != '[') {
      ADD_FAILURE() << "Esc " << s[i];
      return i + 1;
    }
    ++i;
    bool priv = false;
    if (i < s.size() && s[i] == '?') priv = true, ++i;
    std::vector<int> p;
    std::string num;
    bool space = false;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        num += c;
      } else if (c == ';') {
        // A parameter left out is stored as -1, which `arg` turns into the default of the command
        // at hand.
        p.push_back(num.empty() ? -1 : std::stoi(num));
        num.clear();
      } else if (c == ' ') {
        space = true;
      } else {
        break;
      }
    }
    // The last parameter has no semicolon after it and is added here. With no digits and no
    // semicolon the list stays empty, which is how a plain "\e[K" is recognised.
    if (!num.empty() || !p.empty()) p.push_back(num.empty() ? -1 : std::stoi(num));
    if (i >= s.size()) {
      ADD_FAILURE() << "unfinished CSI";
      return i;
    }
    const char f = s[i];
    auto arg = [&p](size_t k, int def) { return k < p.size() && p[k] >= 0 ? p[k] : def; };
    if (priv) {
      if (arg(0, 0) == 25 && (f == 'h' || f == 'l')) {
        cursorVisible = f == 'h';
      } else if (f == 'c') {
        // The Linux console's soft cursor, kept as the DECSCUSR number of its shape.
        style = arg(0, 0) == 6 ? 2 : arg(0, 0) == 2 ? 4 : 0;
      } else {
        ADD_FAILURE() << "private mode " << arg(0, 0) << f;
      }
    } else if (space && f == 'q') {
      style = arg(0, 0);
    } else if (f == 'H') {
      // A missing row or column counts as 1, so "\e[H" goes home and "\e[6H" to the start of row
      // 6. Larger values stop at the edges.
      row = std::min(arg(0, 1), kScreenRows), col = std::min(arg(1, 1), cols_);
    } else if (f == 'C') {
      col = std::min(col + arg(0, 1), cols_);
    } else if (f == 'D') {
      col = std::max(col - arg(0, 1), 1);
    } else if (f == 'J' && arg(0, 0) == 2) {
      // Clearing fills with the current background and leaves the cursor where it is, so a
      // renderer that wants the corner must go there itself.
      for (VCell& c : cells_) c = VCell{' ', -1, bg_, false};
    } else if (f == 'K' && p.empty()) {
      // The erase runs to the terminal's own right edge, which in a terminal wider than 80 columns
      // lies beyond the model's screen.
      for (int c = col; c <= cols_; ++c) At(c, row) = VCell{' ', -1, bg_, false};
    } else if (f == 'r') {
      // Setting the margins also sends the cursor home, as on a real terminal, so any place the
      // renderer remembers is void after it.
      top_ = arg(0, 1), bottom_ = arg(1, kScreenRows);
      row = col = 1;
    } else if (f == 'm') {
      // An empty list means a reset, the same as "\e[0m".
      if (p.empty()) p.push_back(0);
      // The parameters act from left to right and add to what is in force, so one that was wrongly
      // left out as unchanged spoils the cells drawn after it.
      for (int v : p) {
        if (v == 0)
          fg_ = bg_ = -1, blink_ = bold_ = underline_ = false;
        else if (v == 4)
          underline_ = true;
        else if (v == 24)
          underline_ = false;
        else if (v == 1)
          bold_ = true;
        else if (v == 22)
          bold_ = false;
        else if (v == 5)
          blink_ = true;
        else if (v == 25)
          blink_ = false;
        else if (v >= 30 && v <= 37)
          fg_ = v - 30;
        else if (v >= 90 && v <= 97)
          fg_ = v - 90 + 8;
        else if (v >= 40 && v <= 47)
          bg_ = v - 40;
        else
          ADD_FAILURE() << "SGR " << v;
      }
    } else {
      ADD_FAILURE() << "CSI final " << f;
    }
    return i + 1;
  }

  int cols_;
  std::vector<VCell> cells_;
  int fg_ = -1, bg_ = -1, top_ = 1, bottom_ = kScreenRows;
  bool blink_ = false, bold_ = false, underline_ = false;
};

// The first cell where the emulated terminal does not look like the model, or "". On a
// monochrome display the adapter's underline attributes (foreground 1 or 9 on black) are
// underlined, and nothing else is.
std::string Mismatch(Vt& vt, const ScreenModel& m, bool monochrome = false) {
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell cell = m.cells[r - 1][c - 1];
      const Vt::VCell v = vt.At(c, r);
      // Bits 4 to 6 of the attribute are the background, bits 0 to 3 the foreground with its
      // bright bit, and bit 7 is blink.
      const int bg = kAnsi[(cell.attr >> 4) & 7];
      // On a blank only the background can be seen, so foreground and blink are not compared. That
      // lets the renderer erase a tail instead of writing it.
      const bool blank = cell.ch == 0 || cell.ch == ' ';
      const int fg = kAnsi[cell.attr & 7] + (cell.attr & 8);
      // The mask 0x77 drops blink and brightness before the underline test, so 0x01, 0x09 and 0x89
      // count as underlined, while 0x71 keeps its grey ground and does not.
      const bool ok = blank ? v.ch == U' ' && v.bg == bg
                            : v.ch == Cp437ToUnicode(cell.ch) && v.bg == bg && v.fg == fg &&
                                  v.blink == ((cell.attr & 0x80) != 0) &&
                                  v.underline == (monochrome && (cell.attr & 0x77) == 1);
      if (!ok)
        return "cell " + std::to_string(c) + "," + std::to_string(r) + ": model " +
               std::to_string(cell.ch) + "/" + std::to_string(cell.attr) + ", terminal U+" +
               std::to_string(v.ch) + " fg " + std::to_string(v.fg) + " bg " +
               std::to_string(v.bg) + (v.blink ? " blink" : "");
    }
  }
  // A hidden cursor may be left anywhere, so its place and shape are not checked.
  if (m.cursor == CursorShape::kHidden) return vt.cursorVisible ? "cursor shown" : "";
  if (!vt.cursorVisible) return "cursor hidden";
  if (vt.row != m.curY || vt.col != m.curX) return "cursor misplaced";
  // In DECSCUSR's numbering 2 is a steady block and 4 a steady underline.
  if (vt.style != (m.cursor == CursorShape::kBlock ? 2 : 4)) return "cursor shape";
  return "";
}

void PutText(ScreenModel& m, int row, std::string_view text, uint8_t attr) {
  // The whole row is written, so a shorter text leaves nothing of the one before it, and its
  // blanks take the new attribute too. Text past column 80 is cut.
  for (int c = 1; c <= kScreenCols; ++c) {
    const size_t k = static_cast<size_t>(c - 1);
    m.cells[row - 1][c - 1] =
        Cell{k < text.size() ? static_cast<uint8_t>(text[k]) : uint8_t(' '), attr};
  }
}

// A pager page: two reverse-video bars and 23 verse lines from `first` on, each line
// different from its neighbours as verses are.
ScreenModel Page(int first) {
  static const char* const kWords[] = {"light", "firmament", "waters",       "dry land",
                                       "grass", "seasons",   "great whales", "cattle"};
  ScreenModel m;
  m.cursor = CursorShape::kHidden;
  PutText(m, 1, "Sorvel \x03 KJV \x03 Genesis", 0x30);
  for (int r = 2; r <= 24; ++r) {
    // Row r holds verse first + r - 2, so row 3 of Page(10) and row 2 of Page(11) are both verse
    // 11. Two neighbouring pages thus differ by exactly the one-row scroll that the tests hint at.
    const int n = first + r - 2;
    std::string line = "\x1fGEN 1:" + std::to_string(n) + " And God said,";
    for (int k = 0; k <= n % 5; ++k) line += std::string(" Let there be ") + kWords[(n + k) % 8];
    // Cutting at 79 characters keeps the last column blank on every verse row.
    PutText(m, r, line.substr(0, 79), 11);
  }
  PutText(m, 25, " Home End PgUp PgDn \x18 \x19  Esc=Books  Alt-X=Exit", 0x30);
  return m;
}

std::string Draw(AnsiRenderer& r, Vt& vt, ScreenModel& m, int cols = kScreenCols) {
  const std::string out = r.Render(m, cols);
  // The hints describe the changes since the last draw and are used up by it. Left in the model,
  // they would be offered again for a move already made.
  m.hints.clear();
  vt.Feed(out);
  return out;
}

TEST(AnsiOutputTest, FirstDrawClearsThenPaintsEveryCell) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(1);
  const std::string out = Draw(r, vt, m);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix:
  // attributes reset, cursor home, screen cleared.
  EXPECT_EQ(out.rfind("\e[0m\e[H\e[2J", 0), 0u);
  EXPECT_EQ(Mismatch(vt, m), "");
  EXPECT_LT(out.size(), 2100u);  // text plus little else: tails are erased, not written
  EXPECT_NE(out.find("\e[K"), std::string::npos);
  EXPECT_NE(out.find("♥"), std::string::npos);
}

TEST(AnsiOutputTest, AnUnchangedModelCostsNothing) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(1);
  Draw(r, vt, m);
  // The check is made with the cursor hidden and again below with it shown, since a visible cursor
  // could tempt the renderer into sending its place each time.
  EXPECT_EQ(r.Render(m), "");
  m.cursor = CursorShape::kUnderline;
  m.curX = 7, m.curY = 4;
  Draw(r, vt, m);
  EXPECT_EQ(r.Render(m), "");
}

TEST(AnsiOutputTest, OneChangedCellCostsAFewBytes) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(1);
  Draw(r, vt, m);
  // Indices count from 0, so this is column 40 of row 10, the place named in the expected bytes.
  m.cells[9][39].ch = 'Q';
  const std::string out = Draw(r, vt, m);
  // The colour of verse text again: the bottom bar was drawn last.
  EXPECT_EQ(out, "\e[10;40H\e[96;40mQ");
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, AOneRowScrollOfThePagerWindowIsReplayedAsATerminalScroll) {
  for (int direction : {+1, -1}) {
    AnsiRenderer r;
    Vt vt;
    ScreenModel m = Page(10);
    Draw(r, vt, m);
    m = Page(10 + direction);
    // The hint covers rows 2 to 24 at full width, leaving out the two bars. Direction +1 moves the
    // text up and brings a new line in at row 24, and -1 brings one in at row 2.
    m.hints.push_back(ScrollHint{1, 2, kScreenCols, 24, direction});
    const std::string out = Draw(r, vt, m);
    // The incoming verse line and a few bytes of scroll, not a page.
    const Cell* incoming = m.cells[direction > 0 ? 23 : 1];
    // Trailing blanks are not counted, as the renderer can erase them with a short sequence.
    int last = kScreenCols - 1;
    while (last > 0 && incoming[last].ch == ' ') --last;
    std::string text;
    for (int x = 0; x <= last; ++x) AppendCp437Utf8(text, incoming[x].ch);
    // The 40 bytes over the text are for the margins, the scroll, the moves and the colours.
    // Repainting the page would exceed the limit many times over.
    EXPECT_LT(out.size(), text.size() + 40) << "direction " << direction << ": " << out;
    // Margins on rows 2 to 24 show that the terminal did the scrolling.
    EXPECT_NE(out.find("\e[2;24r"), std::string::npos);
    EXPECT_EQ(Mismatch(vt, m), "") << "direction " << direction;
  }
}

TEST(AnsiOutputTest, SeveralScrollsBetweenTwoDrawsAreReplayedTogether) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(10);
  Draw(r, vt, m);
  m = Page(13);
  // Each hint stands for one row, so three of them take page 10 to page 13, and only three lines
  // are new.
  for (int k = 0; k < 3; ++k) m.hints.push_back(ScrollHint{1, 2, kScreenCols, 24, +1});
  const std::string out = Draw(r, vt, m);
  EXPECT_LT(out.size(), 300u);
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, AHintThatDoesNotMatchTheModelIsNotTrusted) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(10);
  Draw(r, vt, m);
  // Replaying this hint would shift every verse line and force a full repaint, so the renderer has
  // to compare it with the model first.
  m.hints.push_back(ScrollHint{1, 2, kScreenCols, 24, +1});  // but nothing moved
  m.cells[4][4].ch = '#';
  const std::string out = Draw(r, vt, m);
  // The only text to send is the "#", so a letter r could come only from the sequence that sets
  // the margins.
  EXPECT_EQ(out.find('r'), std::string::npos) << out;
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, ColoursSendOnlyTheParametersThatChanged) {
  struct Step {
    int col, row;
    uint8_t ch, attr;
    const char* bytes;
  };
  const Step kSteps[] = {
      {10, 5, 'A', 0x1E, "\e[5;10H\e[93;44mA"},  // yellow on blue: bright fg as 90-97
      {11, 5, 'B', 0x1F, "\e[97mB"},             // only the foreground changed
      {12, 5, 'C', 0x9F, "\e[5mC"},              // blink on
      {13, 5, 'D', 0x1F, "\e[25mD"},             // blink off
      {20, 5, 'E', 0x0B, "\e[6C\e[96;40mE"},     // light cyan on black, a short move
      {1, 5, 'F', 0x30, "\r\e[30;46mF"},         // reverse video: black on cyan
      {1, 6, 'G', 0x4C, "\e[6H\e[91;41mG"},      // light red on red
      {2, 6, 'H', 0x21, "\e[34;42mH"},           // blue on green
  };
  AnsiRenderer r;
  Vt vt;
  ScreenModel m;
  // With the cursor hidden, no sequences to hide and show it are mixed into the expected bytes.
  m.cursor = CursorShape::kHidden;
  Draw(r, vt, m);
  // The steps build on one another: each expects the colours and the cursor left by the one
  // before. After D in column 13 the cursor stands in 14, so E in column 20 needs just a move of
  // 6, and H, next to G, needs none.
  for (const Step& s : kSteps) {
    m.cells[s.row - 1][s.col - 1] = Cell{s.ch, s.attr};
    EXPECT_EQ(Draw(r, vt, m), s.bytes) << "cell " << s.ch;
    EXPECT_EQ(Mismatch(vt, m), "");
  }
}

TEST(AnsiOutputTest, TheLinuxConsoleGetsBrightColoursAsBold) {
  const struct {
    uint8_t ch, attr;
    const char* bytes;
  } kSteps[] = {
      {'A', 0x0E, "\e[5;10H\e[1;33mA"},
      {'B', 0x06, "\e[22mB"},
      {'C', 0x0C, "\e[1;31mC"},
      {'D', 0x04, "\e[22mD"},
  };
  // The first argument selects the Linux console, where bright colours go out as bold with 30 to
  // 37.
  AnsiRenderer r(true);
  Vt vt;
  ScreenModel m;
  m.cursor = CursorShape::kHidden;
  Draw(r, vt, m);
  int col = 10;
  // From A to B the colour stays 3 and only the brightness goes, so "22" alone is enough. C needs
  // both bold and a new colour, and D again just the end of bold.
  for (const auto& s : kSteps) {
    // The first cell is column 10 of row 5, and each later one lies directly to its right, so only
    // the first needs a move.
    m.cells[4][col++ - 1] = Cell{s.ch, s.attr};
    EXPECT_EQ(Draw(r, vt, m), s.bytes);
    EXPECT_EQ(Mismatch(vt, m), "");
  }
}

TEST(AnsiOutputTest, AMonochromeDisplayUnderlinesTheAdaptersUnderlineAttributes) {
  const struct {
    uint8_t ch, attr;
    const char* mono;
    const char* colour;
  } kSteps[] = {
      {'A', 0x09, "\e[5;10H\e[94;4mA", "\e[5;10H\e[94mA"},  // bright underline
      {'B', 0x07, "\e[37;24mB", "\e[37mB"},                 // plain: underline off
      {'C', 0x01, "\e[34;4mC", "\e[34mC"},                  // underline
      {'D', 0x71, "\e[47;24mD", "\e[47mD"},                 // on a grey ground: not
      {'E', 0x89, "\e[94;5;40;4mE", "\e[94;5;40mE"},        // blinking underline
  };
  for (const bool monochrome : {true, false}) {
    // The third argument alone tells the two runs apart. With it false, the same attributes must
    // go out as plain colours, with neither 4 nor 24 among the parameters.
    AnsiRenderer r(false, true, monochrome);
    Vt vt;
    ScreenModel m;
    m.cursor = CursorShape::kHidden;
    Draw(r, vt, m);
    int col = 10;
    for (const auto& s : kSteps) {
      m.cells[4][col++ - 1] = Cell{s.ch, s.attr};
      EXPECT_EQ(Draw(r, vt, m), monochrome ? s.mono : s.colour) << s.ch;
      EXPECT_EQ(Mismatch(vt, m, monochrome), "") << s.ch;
    }
  }
}

TEST(AnsiOutputTest, CursorShapesAndPlace) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m;
  m.curX = 5, m.curY = 3;
  m.cursor = CursorShape::kUnderline;
  const std::string first = Draw(r, vt, m);
  // The first draw also clears and paints the screen, so only its end is compared: the cursor is
  // placed, then shown, then given its shape.
  EXPECT_TRUE(first.ends_with("\e[3;5H\e[?25h\e[4 q")) << first;
  m.cursor = CursorShape::kBlock;
  EXPECT_EQ(Draw(r, vt, m), "\e[2 q");
  m.cursor = CursorShape::kHidden;
  EXPECT_EQ(Draw(r, vt, m), "\e[?25l");
  m.cursor = CursorShape::kUnderline;
  // The shape goes out again because the last one sent was the block.
  EXPECT_EQ(Draw(r, vt, m), "\e[?25h\e[4 q");
  // A visible cursor is hidden while cells are drawn, then put back.
  m.cells[0][0].ch = 'x';
  // Drawing moves the cursor, so its place is sent again after the cell. Its shape has not changed
  // and is left out.
  EXPECT_EQ(Draw(r, vt, m), "\e[?25l\e[H\e[37mx\e[3;5H\e[?25h");
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, BlankTailsAreErasedInTheirBackground) {
  for (int cols : {80, 100}) {
    AnsiRenderer r;
    Vt vt(cols);
    ScreenModel m;
    // A row full of x on the terminal means that the short text drawn next has a tail to get rid
    // of.
    m.cursor = CursorShape::kHidden;
    PutText(m, 3, std::string(80, 'x'), 7);
    Draw(r, vt, m, cols);
    PutText(m, 3, "Hello", 0x0B);
    const std::string out = Draw(r, vt, m, cols);
    // In a wider terminal "\e[K" would paint past the screen's edge.
    EXPECT_EQ(out.find("\e[K") != std::string::npos, cols == 80) << cols;
    // However the tail was removed, the first 80 columns must look the same at both widths.
    EXPECT_EQ(Mismatch(vt, m), "") << cols;
    if (cols == 100) {
      // The cells beyond column 80 must still have the default background, -1, and not the black
      // painted by the text.
      EXPECT_EQ(vt.At(81, 3).bg, -1) << "cells past the screen untouched";
    }
  }
}

TEST(AnsiOutputTest, ColouredTailsAreWrittenOutNotErased) {
  // A bar's blanks must carry their background as written cells, so that a screen read
  // back from the terminal (a multiplexer's pane capture) shows the bar to its end.
  AnsiRenderer r;
  Vt vt;
  ScreenModel m;
  m.cursor = CursorShape::kHidden;
  PutText(m, 3, std::string(80, 'x'), 7);
  Draw(r, vt, m);
  PutText(m, 3, "Hello", 0x30);
  const std::string out = Draw(r, vt, m);
  EXPECT_EQ(out.find("\e[K"), std::string::npos);
  // "Hello" takes 5 of the 80 columns, so the other 75 must arrive as written blanks.
  EXPECT_NE(out.find(std::string(75, ' ')), std::string::npos);
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, TheSizeNoticeThenAFullRepaint) {
  AnsiRenderer r;
  Vt vt;
  ScreenModel m = Page(1);
  Draw(r, vt, m);
  const std::string notice = r.RenderSizeNotice(40, 20);
  vt.Feed(notice);
  std::string shown;
  // The notice was made for 40 columns, so just that part of the rows is read back, with a bar
  // after each row to keep the rows apart.
  for (int row = 1; row <= 4; ++row) {
    for (int c = 1; c <= 40; ++c) shown += static_cast<char>(vt.At(c, row).ch);
    shown += '|';
  }
  EXPECT_NE(shown.find("Sorvel needs a terminal of 80 columns "), std::string::npos) << shown;
  EXPECT_NE(shown.find("this one is 40x20."), std::string::npos) << shown;
  const std::string out = Draw(r, vt, m);
  // The notice has overwritten the screen, so the next draw must start from nothing even though
  // the model has not changed.
  EXPECT_EQ(out.rfind("\e[0m\e[H\e[2J", 0), 0u);
  EXPECT_EQ(Mismatch(vt, m), "");
}

// Seeded random changes of every kind, with true, false and missing hints: after each
// draw the terminal must look exactly like the model.
TEST(AnsiOutputTest, RandomChangesAlwaysLeaveTheTerminalLikeTheModel) {
  for (int variant = 0; variant < 3; ++variant) {
    // Variant 0 is an ordinary terminal of 80 columns, variant 1 the Linux console, and variant 2
    // a terminal wider than the screen, where a tail cannot be erased to the edge.
    const int cols = variant == 2 ? 100 : 80;
    AnsiRenderer r(variant == 1);
    Vt vt(cols);
    ScreenModel m = Page(1);
    // Fixed seeds make a failure repeatable: the variant and step in its message are enough to
    // reach it again.
    std::mt19937 rng(4711 + variant);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 400; ++step) {
      const int kind = pick(0, 5);
      if (kind == 0) {
        for (int k = pick(1, 30); k > 0; --k)
          m.cells[pick(0, 24)][pick(0, 79)] =
              Cell{static_cast<uint8_t>(pick(0, 255)), static_cast<uint8_t>(pick(0, 255))};
      } else if (kind == 1 || kind == 2) {
        // The bottom is drawn from below the top, so the region has at least two rows and the
        // scroll always moves something.
        const int top = pick(1, 24), bottom = pick(top + 1, 25), dir = kind == 1 ? 1 : -1;
        const uint8_t attr = static_cast<uint8_t>(pick(0, 255));
        if (dir > 0) {
          // Rows are copied in the order that reads each one before it is overwritten, as in the
          // emulator's own scroll.
          for (int y = top; y < bottom; ++y) std::copy_n(m.cells[y], kScreenCols, m.cells[y - 1]);
          for (Cell& c : m.cells[bottom - 1]) c = Cell{' ', attr};
        } else {
          for (int y = bottom; y > top; --y)
            std::copy_n(m.cells[y - 2], kScreenCols, m.cells[y - 1]);
          for (Cell& c : m.cells[top - 1]) c = Cell{' ', attr};
        }
        // About one scroll in four comes without its hint, and the renderer must then get the
        // screen right from the cells alone.
        if (pick(0, 3) != 0) m.hints.push_back(ScrollHint{1, top, kScreenCols, bottom, dir});
      } else if (kind == 3) {
        // Nothing moves here, so the hint is normally false; it also stays in the model beside no
        // real change, and the draw must survive it.
        m.hints.push_back(
            ScrollHint{1, pick(1, 12), kScreenCols, pick(13, 25), pick(0, 1) ? 1 : -1});
      } else if (kind == 4) {
        // A blank tail in a random background tries both ways of clearing a row's end, by erasing
        // and by writing blanks.
        const int row = pick(0, 24), from = pick(0, 79);
        const uint8_t attr = static_cast<uint8_t>(pick(0, 255));
        for (int x = from; x < kScreenCols; ++x) m.cells[row][x] = Cell{' ', attr};
      } else {
        m.curX = pick(1, 80), m.curY = pick(1, 25);
        m.cursor = static_cast<CursorShape>(pick(0, 2));
      }
      Draw(r, vt, m, cols);
      ASSERT_EQ(Mismatch(vt, m), "") << "variant " << variant << " step " << step;
      // An empty second draw shows that the renderer's own record of the screen matches the model
      // too, not just the emulated terminal.
      ASSERT_EQ(r.Render(m, cols), "") << "a second draw of the same model sends nothing";
    }
  }
}

TEST(AnsiOutputTest, TheLinuxConsoleGetsItsOwnCursorShapes) {
  AnsiRenderer r(true);
  Vt vt;
  ScreenModel m;
  m.curX = 2, m.curY = 2;
  m.cursor = CursorShape::kUnderline;
  // This console takes "\e[?2c" for the underline and "\e[?6c" for the block in place of the usual
  // shape sequence. The emulator turns them into 4 and 2, so the same comparison serves.
  EXPECT_TRUE(Draw(r, vt, m).ends_with("\e[2;2H\e[?25h\e[?2c"));
  m.cursor = CursorShape::kBlock;
  EXPECT_EQ(Draw(r, vt, m), "\e[?6c");
  EXPECT_EQ(Mismatch(vt, m), "");
}

TEST(AnsiOutputTest, LeavingPutsTheCursorOnTheGivenCell) {
  // The arguments are column and then row, while the sequence has the row first: (1, 22) ends in
  // "22;1". Before the move, colours are reset, autowrap is switched on again and the cursor is
  // shown in its default shape.
  EXPECT_EQ(TerminalLeave(1, 22), "\e[0m\e[?7h\e[?25h\e[0 q\e[22;1H");
  EXPECT_EQ(TerminalLeave(5, 25, true), "\e[0m\e[?7h\e[?25h\e[?0c\e[25;5H");
}

}  // namespace
