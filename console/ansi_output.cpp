// The diffing renderer of the terminal backend. Every cell of the shadow holds a visual
// code: what the terminal cell looks like, not how it was written, so that a blank whose
// foreground changed costs nothing and a blank row tail can be erased in one stroke.
#include "console/ansi_output.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/locale_charset.h"

namespace {

// DOS colour numbers (blue is 1, red 4) against ANSI ones (red is 1, blue 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint32_t kBlankTag = 1u << 24;
constexpr uint32_t kGlyphTag = 2u << 24;
// A cell just cleared by "\e[2J": the terminal's own default background, which no
// model cell can match.
constexpr uint32_t kCleared = kBlankTag | 0xFF;

// A terminal scroll costs about this many bytes (region, move, index, reset).
constexpr int kScrollCost = 20;

bool IsBlank(uint32_t visual) {
  return (visual & kBlankTag) != 0;
}
int BackgroundOf(uint32_t visual) {
  return IsBlank(visual) ? static_cast<int>(visual & 0xFF) : static_cast<int>((visual >> 4) & 7);
}

// Code 0 and the space look alike: nothing but their background shows.
uint32_t Visual(Cell c) {
  if (c.ch == 0 || c.ch == ' ') return kBlankTag | ((c.attr >> 4) & 7);
  return kGlyphTag | (static_cast<uint32_t>(c.ch) << 8) | c.attr;
}

int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

void AppendNumber(std::string& out, int n) {
  out += std::to_string(n);
}

void AppendCsi(std::string& out, int n, char final) {
  out += "\e[";
  if (n != 1) AppendNumber(out, n);
  out += final;
}

void AppendGlyph(std::string& out, uint32_t visual) {
  if (IsBlank(visual))
    out += ' ';
  else
    AppendCp437Utf8(out, static_cast<uint8_t>(visual >> 8));
}

size_t GlyphBytes(uint32_t visual) {
  std::string s;
  AppendGlyph(s, visual);
  return s.size();
}

// About how many bytes the diff needs to turn one screen into the other: every changed
// cell, and a cursor move for each run of changes.
int DiffCost(const uint32_t (&from)[kScreenRows][kScreenCols],
             const uint32_t (&to)[kScreenRows][kScreenCols]) {
  constexpr int kMoveCost = 6;
  int cost = 0;
  for (int y = 0; y < kScreenRows; ++y) {
    int lastDiff = -100;
    for (int x = 0; x < kScreenCols; ++x) {
      if (from[y][x] == to[y][x]) continue;
      cost += 1 + (x - lastDiff > 4 ? kMoveCost : 0);
      lastDiff = x;
    }
  }
  return cost;
}

// Moves rows top..bottom (1-based) of a shadow as the terminal would: up (+1) or down
// (-1) one row, the row coming in blank in `bg`.
void ShiftShadow(uint32_t (&s)[kScreenRows][kScreenCols], const ScrollHint& h, int bg) {
  const int top = h.top - 1, bottom = h.bottom - 1;
  if (h.direction > 0) {
    for (int y = top; y < bottom; ++y) std::copy_n(s[y + 1], kScreenCols, s[y]);
    std::fill_n(s[bottom], kScreenCols, kBlankTag | bg);
  } else {
    for (int y = bottom; y > top; --y) std::copy_n(s[y - 1], kScreenCols, s[y]);
    std::fill_n(s[top], kScreenCols, kBlankTag | bg);
  }
}

bool UsableHint(const ScrollHint& h) {
  return h.left == 1 && h.right == kScreenCols && h.top >= 1 && h.bottom <= kScreenRows &&
         h.top < h.bottom && (h.direction == 1 || h.direction == -1);
}

// The row a scroll brings in, and the background it should come in with: that of the
// model's row there now, at its right end, which is where a blank tail would be.
int IncomingRow(const ScrollHint& h) {
  return h.direction > 0 ? h.bottom : h.top;
}

// Selecting the VT100 line-drawing set into G0, and ASCII back.
constexpr char kLineDrawingOn[] = "\e(0";
constexpr char kLineDrawingOff[] = "\e(B";

// Whether a cell is underlined on a monochrome display: the adapter's underline attributes
// (foreground 1 or 9 on black) are; a blank never is, so blanks stay equal whatever their
// foreground.
bool Underlined(uint32_t visual) {
  if (IsBlank(visual)) return false;
  const uint8_t attr = visual & 0xFF;
  return (attr & 7) == 1 && ((attr >> 4) & 7) == 0;
}

}  // namespace

void AnsiRenderer::Glyph(std::string& out, uint32_t visual) {
  if (utf8_) return AppendGlyph(out, visual);
  const uint8_t code = IsBlank(visual) ? ' ' : static_cast<uint8_t>(visual >> 8);
  const char line = Cp437LineDrawing(code);
  const uint8_t own = line == 0 && code >= 128 ? codesetBytes_[code - 128] : 0;
  const char ascii = line != 0 ? line : Cp437AsciiStandIn(code);
  // The line-drawing set differs from ASCII only in 0x5F..0x7E, so blanks, digits and
  // capitals between box lines need no switch back; a byte of the codeset's own, from
  // 128, is sent in ASCII's company as the terminal expects it.
  if (line != 0 && !lineDrawing_) {
    out += kLineDrawingOn;
    lineDrawing_ = true;
  } else if (line == 0 && lineDrawing_ && (own != 0 || ascii >= 0x5F)) {
    out += kLineDrawingOff;
    lineDrawing_ = false;
  }
  out += own != 0 ? static_cast<char>(own) : ascii;
}

size_t AnsiRenderer::GlyphSize(uint32_t visual) const {
  return utf8_ ? GlyphBytes(visual) : 1;
}

std::string TerminalLeave(int column, int row, bool linuxConsole) {
  std::string out = linuxConsole ? kLinuxConsoleRestore : kTerminalRestore;
  out += "\e[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
  return out;
}

void AnsiRenderer::ClearAll(std::string& out) {
  out += "\e[0m\e[H\e[2J";
  sgr_ = Sgr{-1, -1, 0, 0};
  row_ = col_ = 1;
  for (auto& row : shadow_) std::fill_n(row, kScreenCols, kCleared);
  valid_ = true;
}

void AnsiRenderer::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  std::string best = "\e[";
  if (row != 1 || col != 1) {
    AppendNumber(best, row);
    if (col != 1) {
      best += ';';
      AppendNumber(best, col);
    }
  }
  best += 'H';
  if (row == row_ && col_ > 0) {
    std::string rel;
    if (col == 1)
      rel = "\r";
    else if (col > col_)
      AppendCsi(rel, col - col_, 'C');
    else
      AppendCsi(rel, col_ - col, 'D');
    if (rel.size() < best.size()) best = rel;
  }
  out += best;
  row_ = row;
  col_ = col;
}

bool AnsiRenderer::ColoursMatch(uint32_t visual) const {
  if (BackgroundOf(visual) != sgr_.bg) return false;
  if (monochrome_ && Underlined(visual) != (sgr_.underline == 1)) return false;
  if (IsBlank(visual)) return true;
  const uint8_t attr = visual & 0xFF;
  return (attr & 15) == sgr_.fg && (attr >> 7) == sgr_.blink;
}

void AnsiRenderer::SetColours(uint32_t visual, std::string& out) {
  std::string params;
  auto add = [&params](int p) {
    if (!params.empty()) params += ';';
    AppendNumber(params, p);
  };
  const int bg = BackgroundOf(visual);
  if (!IsBlank(visual)) {
    const uint8_t attr = visual & 0xFF;
    const int fg = attr & 15, blink = attr >> 7;
    if (fg != sgr_.fg) {
      if (linuxConsole_) {
        if (sgr_.fg < 0 || (sgr_.fg >= 8) != (fg >= 8)) add(fg >= 8 ? 1 : 22);
        if (sgr_.fg < 0 || (sgr_.fg & 7) != (fg & 7)) add(30 + kAnsiColour[fg & 7]);
      } else {
        add((fg >= 8 ? 90 : 30) + kAnsiColour[fg & 7]);
      }
      sgr_.fg = fg;
    }
    if (blink != sgr_.blink) {
      add(blink ? 5 : 25);
      sgr_.blink = blink;
    }
  }
  if (bg != sgr_.bg) {
    add(40 + kAnsiColour[bg]);
    sgr_.bg = bg;
  }
  if (monochrome_) {
    const int underline = Underlined(visual) ? 1 : 0;
    if (underline != sgr_.underline) {
      add(underline ? 4 : 24);
      sgr_.underline = underline;
    }
  }
  if (!params.empty()) out += "\e[" + params + "m";
}

// Replays the model's scrolls on the terminal when, all together, they leave fewer
// cells to repaint than they cost. The diff afterwards mends anything they got wrong,
// so a poor guess costs bytes, never a wrong screen.
bool AnsiRenderer::ReplayHints(const ScreenModel& model, std::string& out) {
  uint32_t want[kScreenRows][kScreenCols];
  for (int y = 0; y < kScreenRows; ++y)
    for (int x = 0; x < kScreenCols; ++x) want[y][x] = Visual(model.cells[y][x]);
  uint32_t moved[kScreenRows][kScreenCols];
  std::copy_n(&shadow_[0][0], kScreenRows * kScreenCols, &moved[0][0]);
  int scrolls = 0;
  for (const ScrollHint& h : model.hints) {
    if (!UsableHint(h)) continue;
    ShiftShadow(moved, h, BackgroundOf(want[IncomingRow(h) - 1][kScreenCols - 1]));
    ++scrolls;
  }
  if (scrolls == 0 || DiffCost(moved, want) + scrolls * kScrollCost >= DiffCost(shadow_, want))
    return false;
  for (const ScrollHint& h : model.hints) {
    if (!UsableHint(h)) continue;
    const int row = IncomingRow(h);
    const int bg = BackgroundOf(want[row - 1][kScreenCols - 1]);
    SetColours(kBlankTag | bg, out);
    out += "\e[";
    AppendNumber(out, h.top);
    out += ';';
    AppendNumber(out, h.bottom);
    out += "r\e[";
    AppendNumber(out, row);
    out += h.direction > 0 ? "H\eD" : "H\eM";
    out += "\e[r";  // also homes the cursor; let the next move be absolute
    row_ = col_ = 0;
    ShiftShadow(shadow_, h, bg);
  }
  return true;
}

void AnsiRenderer::DrawRow(const ScreenModel& model, int row, bool canErase, std::string& out) {
  uint32_t want[kScreenCols];
  for (int x = 0; x < kScreenCols; ++x) want[x] = Visual(model.cells[row - 1][x]);
  uint32_t* shown = shadow_[row - 1];

  // The blank tail: the run of blanks of one background that ends the row.
  int tail = kScreenCols;
  if (IsBlank(want[kScreenCols - 1])) {
    tail = kScreenCols - 1;
    while (tail > 0 && want[tail - 1] == want[kScreenCols - 1]) --tail;
  }
  int firstTailDiff = -1, tailDiffs = 0;
  for (int x = tail; x < kScreenCols; ++x) {
    if (shown[x] == want[x]) continue;
    if (firstTailDiff < 0) firstTailDiff = x;
    ++tailDiffs;
  }
  // "\e[K" costs three bytes and a colour; a blank or two are as cheap to write. A
  // coloured tail (the bars) is written out: an erased cell's background is invisible to
  // tools that read the screen back, such as a multiplexer's capture of the pane.
  const bool blackTail = BackgroundOf(want[kScreenCols - 1]) == 0;
  const bool erase = canErase && blackTail && tailDiffs >= 3;
  const int end = erase ? firstTailDiff : kScreenCols;

  for (int x = 0; x < end; ++x) {
    if (shown[x] == want[x]) continue;
    // A short run of unchanged cells before this one may be cheaper to write again than
    // to move over, when they need no colour change.
    if (row_ == row && col_ > 0 && col_ - 1 < x && x - (col_ - 1) <= 4) {
      const int from = col_ - 1, gap = x - from;
      size_t gapBytes = 0;
      bool fits = true;
      for (int g = from; g < x; ++g) {
        fits = fits && ColoursMatch(want[g]);
        gapBytes += GlyphSize(want[g]);
      }
      const size_t moveBytes = gap == 1 ? 3 : 3 + Digits(gap);
      if (fits && gapBytes <= moveBytes) {
        for (int g = from; g < x; ++g) Glyph(out, want[g]);
        col_ = x + 1;
      }
    }
    MoveTo(row, x + 1, out);
    SetColours(want[x], out);
    Glyph(out, want[x]);
    shown[x] = want[x];
    // With autowrap off the cursor sticks at the last column of an 80-column terminal
    // but moves on in a wider one: leave it unknown there.
    col_ = x + 1 < kScreenCols ? x + 2 : 0;
  }
  if (erase) {
    MoveTo(row, firstTailDiff + 1, out);
    SetColours(want[kScreenCols - 1], out);
    out += "\e[K";
    for (int x = firstTailDiff; x < kScreenCols; ++x) shown[x] = want[x];
  }
}

void AnsiRenderer::PlaceCursor(const ScreenModel& model, std::string& out) {
  if (model.cursor == CursorShape::kHidden) {
    if (visible_ != 0) out += "\e[?25l";
    visible_ = 0;
    return;
  }
  MoveTo(std::clamp(model.curY, 1, kScreenRows), std::clamp(model.curX, 1, kScreenCols), out);
  if (visible_ != 1) out += "\e[?25h";
  visible_ = 1;
  // DECSCUSR 4 is a steady underline and 2 a steady block; the Linux console's soft
  // cursor sizes are 2 (underline) and 6 (full block).
  const bool block = model.cursor == CursorShape::kBlock;
  const int style = block ? 2 : 4;
  if (style_ != style) {
    if (linuxConsole_)
      out += block ? "\e[?6c" : "\e[?2c";
    else
      out += block ? "\e[2 q" : "\e[4 q";
  }
  style_ = style;
}

std::string AnsiRenderer::Render(const ScreenModel& model, int termCols) {
  std::string cells;
  if (!valid_)
    ClearAll(cells);
  else if (!model.hints.empty())
    ReplayHints(model, cells);
  // "\e[K" erases to the terminal's edge: in a wider terminal it would paint past the
  // screen, so there the blanks are written out.
  const bool canErase = termCols <= kScreenCols;
  for (int row = 1; row <= kScreenRows; ++row) DrawRow(model, row, canErase, cells);
  // The terminal is left in ASCII between draws, so that whatever else it is sent (the
  // restore strings at the end, a shell's prompt) reads as letters.
  if (lineDrawing_) {
    cells += kLineDrawingOff;
    lineDrawing_ = false;
  }

  std::string out;
  if (!cells.empty() && visible_ == 1) {
    out = "\e[?25l";  // no cursor flying over the screen while it is drawn
    visible_ = 0;
  }
  out += cells;
  PlaceCursor(model, out);
  return out;
}

std::string AnsiRenderer::RenderSizeNotice(int termCols, int termRows) {
  const std::string text = "Sorvel needs a terminal of 80 columns by 25 rows; this one is " +
                           std::to_string(termCols) + "x" + std::to_string(termRows) +
                           ". Make it larger to go on, or press Ctrl-C to end the program.";
  std::string out = "\e[0m\e[?25l\e[H\e[2J";
  // Word-wrapped to the width, one line per row, as many rows as there are.
  const size_t width = static_cast<size_t>(std::max(termCols, 1));
  size_t pos = 0;
  int row = 1;
  while (pos < text.size() && row <= std::max(termRows, 1)) {
    size_t len = std::min(width, text.size() - pos);
    if (pos + len < text.size()) {
      const size_t space = text.rfind(' ', pos + len);
      if (space != std::string::npos && space > pos) len = space - pos;
    }
    out += "\e[" + std::to_string(row) + ";1H" + text.substr(pos, len);
    pos += len;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    ++row;
  }
  valid_ = false;
  sgr_ = Sgr{};
  row_ = col_ = 0;
  visible_ = 0;
  return out;
}
