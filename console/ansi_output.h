// The screen model turned into the bytes an ANSI/VT terminal needs to show it. The
// renderer keeps a shadow of what the terminal shows and sends only what changed: cursor
// moves, the SGR parameters that differ, "\e[K" for blank row tails, and real terminal
// scrolls where the model's scroll hints make them cheaper than repainting. It writes
// nothing itself, so tests can count and read its bytes without a terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console.h"

// Sent once when the program takes the terminal: autowrap off, so that writing the
// bottom-right cell does not scroll the terminal.
inline constexpr char kTerminalStart[] = "\e[?7l";
// Gives the terminal its own settings back: colours, autowrap, a visible cursor of the
// user's shape. The Linux console knows no DECSCUSR (it would print the "q"); its cursor
// shape is the "\e[?Nc" soft cursor.
inline constexpr char kTerminalRestore[] = "\e[0m\e[?7h\e[?25h\e[0 q";
inline constexpr char kLinuxConsoleRestore[] = "\e[0m\e[?7h\e[?25h\e[?0c";

// The restore string, then the cursor to a cell (1-based) of the screen left standing.
std::string TerminalLeave(int column, int row, bool linuxConsole = false);

class AnsiRenderer {
 public:
  // linuxConsole: show foregrounds 8..15 as bold with 30..37 rather than as 90..97, and
  // set cursor shapes with the console's own sequence.
  // utf8 false: a terminal in a single-byte codeset, shown the box lines in the VT100
  // line-drawing set and ASCII stand-ins for the other characters above 127; every
  // Render then ends in the ASCII set.
  // monochrome: a monochrome display, where an attribute of foreground 1 or 9 on a black
  // background is underlined (as the PC's monochrome adapter shows it), so that text marked
  // that way stands out without colour.
  explicit AnsiRenderer(bool linuxConsole = false, bool utf8 = true, bool monochrome = false)
      : linuxConsole_(linuxConsole), utf8_(utf8), monochrome_(monochrome) {}

  // For a single-byte codeset: the byte that shows each CP437 code from 128 where the
  // codeset has its character (CodesetBytesOfCp437), drawn instead of a stand-in.
  void UseCodesetBytes(const std::array<uint8_t, 128>& bytes) { codesetBytes_ = bytes; }

  // Forgets what the terminal shows: the next Render clears it and draws every cell.
  void Invalidate() { valid_ = false; }

  // The bytes that make a terminal of `termCols` columns (80 or more) show the model:
  // its cells, its cursor shape and the cursor at the model's cursor. Replays
  // model.hints (which the caller then clears) when that saves bytes.
  std::string Render(const ScreenModel& model, int termCols = kScreenCols);

  // The bytes of a notice that the terminal is smaller than the screen; the model is
  // left alone and the next Render repaints it whole.
  std::string RenderSizeNotice(int termCols, int termRows);

 private:
  struct Sgr {
    int fg = -1, bg = -1, blink = -1, underline = -1;  // -1: not known
  };

  void ClearAll(std::string& out);
  bool ReplayHints(const ScreenModel& model, std::string& out);
  void DrawRow(const ScreenModel& model, int row, bool canErase, std::string& out);
  void MoveTo(int row, int col, std::string& out);
  bool ColoursMatch(uint32_t visual) const;
  void SetColours(uint32_t visual, std::string& out);
  void PlaceCursor(const ScreenModel& model, std::string& out);
  void Glyph(std::string& out, uint32_t visual);
  size_t GlyphSize(uint32_t visual) const;

  bool linuxConsole_;
  bool utf8_;
  bool monochrome_;
  bool lineDrawing_ = false;  // the VT100 line-drawing set is selected
  std::array<uint8_t, 128> codesetBytes_{};
  bool valid_ = false;
  // What each cell shows, as a visual code (see the .cpp): blanks are equal whenever
  // their backgrounds are, whatever their foreground.
  uint32_t shadow_[kScreenRows][kScreenCols] = {};
  Sgr sgr_;
  int row_ = 0, col_ = 0;  // terminal cursor, 1-based; 0 when not known
  int visible_ = -1;       // cursor shown (1), hidden (0), not known (-1)
  int style_ = -1;         // DECSCUSR shape last set, -1 when not known
};
