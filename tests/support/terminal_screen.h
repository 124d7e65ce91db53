// A small model of the terminal a program draws on: fed the bytes the program writes, it
// keeps the grid of cells they leave, the cursor and the modes that matter to a reader of
// the screen, the way an xterm-like terminal would. Tests of the real program read its
// screen here instead of searching the raw bytes, which also hold whatever was drawn
// before and was overwritten since.
//
// It knows what full-screen programs send to an ANSI terminal: printable text in UTF-8
// (or the VT100 line-drawing set), CR, LF, BS, HT and BEL, cursor moves, erasing, SGR
// colours, a scroll region with index and reverse index, and the modes for autowrap, the
// cursor's visibility and application cursor keys. Anything else (OSC strings, tones of
// the Linux console, cursor shapes) is read and set aside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TerminalScreen {
 public:
  struct Cell {
    std::string glyph = " ";  // one character in UTF-8
    int fg = -1, bg = -1;     // ANSI colour numbers, foregrounds 8..15 bright; -1 the default
    bool bold = false, blink = false, reverse = false;
  };

  explicit TerminalScreen(int rows = 25, int columns = 80);

  // Takes the next bytes the program wrote; a sequence may be split across two calls.
  void Feed(std::string_view bytes);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Row (1-based) as text, trailing blanks cut.
  std::string Row(int row) const;
  // Every row as Row gives it, each ended by a newline.
  std::string Text() const;
  // Whether some row holds the text.
  bool Shows(std::string_view text) const;
  const Cell& At(int column, int row) const;

  // The cursor, 1-based.
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool Autowrap() const { return autowrap_; }
  // Whether the program asked for application cursor keys (DECCKM): the arrows and
  // Home/End then arrive as ESC O x instead of ESC [ x.
  bool AppCursorKeys() const { return appCursorKeys_; }
  // How many times the bell rang.
  size_t Bells() const { return bells_; }

 private:
  enum class State { kGround, kEscape, kCharset, kCsi, kString, kStringEscape };

  Cell& Put(int column, int row) { return cells_[(row - 1) * columns_ + (column - 1)]; }
  Cell Blank() const;
  void Print(std::string glyph);
  void Control(unsigned char byte);
  void Escape(unsigned char byte);
  void Csi(unsigned char final);
  void Sgr();
  void SetMode(bool on);
  void LineFeed();
  void ReverseIndex();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void Erase(int fromColumn, int fromRow, int toColumn, int toRow);
  void MoveTo(int row, int column);
  void SaveCursor();
  void RestoreCursor();
  std::vector<int> Params() const;  // -1 for an empty one
  int Param(size_t index, int absent) const;

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 1, column_ = 1;
  bool wrapPending_ = false;  // the last column was just written
  int top_ = 1, bottom_;      // the scroll region
  Cell pen_;                  // the attributes new text is written with
  bool lineDrawing_ = false;  // G0 is the VT100 line-drawing set
  bool cursorVisible_ = true, autowrap_ = true, appCursorKeys_ = false;
  size_t bells_ = 0;
  int savedRow_ = 1, savedColumn_ = 1;

  State state_ = State::kGround;
  std::string utf8_;  // the bytes of a character not yet complete
  size_t utf8Left_ = 0;
  std::string params_;  // a CSI's parameter and intermediate bytes
  bool private_ = false;
};
