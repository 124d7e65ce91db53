// The terminal model behind the pty tests: a byte-at-a-time state machine (text, ESC,
// CSI, strings to skip) over a grid of cells, with xterm's rules where terminals differ:
// erasing paints the current background, and a character written in the last column
// leaves the cursor there until the next one wraps (or, with autowrap off, overwrites it).
#include "support/terminal_screen.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The VT100 line-drawing set: what the bytes 0x5F..0x7E show once "ESC ( 0" selected it.
constexpr const char* kLineDrawing[] = {" ", "◆", "▒", "␉", "␌", "␍", "␊", "°", "±", "␤", "␋",
                                        "┘", "┐", "┌", "└", "┼", "⎺", "⎻", "─", "⎼", "⎽", "├",
                                        "┤", "┴", "┬", "│", "≤", "≥", "π", "≠", "£", "·"};

}  // namespace

// The cells lie row by row in one vector, while rows and columns count from 1. The scrolling
// region starts as the whole screen.
TerminalScreen::TerminalScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(static_cast<size_t>(rows * columns)), bottom_(rows) {}

// The state, the parameters and a half-received character live in members, so a sequence cut
// between two calls goes on with the next one. Output may therefore be fed in pieces of whatever
// size the reads gave.
void TerminalScreen::Feed(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kGround:
        // For example E2 94 80: E2 sets utf8Left_ to 2, 94 lowers it to 1, and 80 brings it to 0
        // and prints the three bytes as one glyph.
        if (utf8Left_ > 0 && (b & 0xC0) == 0x80) {
          utf8_ += c;
          if (--utf8Left_ == 0) Print(utf8_);
          continue;
        }
        utf8Left_ = 0;  // a character cut short is dropped
        if (b == 0x1b)
          state_ = State::kEscape;
        else if (b < 0x20 || b == 0x7f)
          Control(b);
        else if (b < 0x80)
          Print(lineDrawing_ && b >= 0x5F && b <= 0x7E ? kLineDrawing[b - 0x5F]
                                                       : std::string(1, c));
        else if (b >= 0xC2 && b <= 0xF4) {
          // The lead byte tells how many bytes follow: one below E0, two below F0, else three.
          // Bytes that can start no character, such as a stray 80 or FF, match no branch and print
          // nothing.
          utf8_ = std::string(1, c);
          utf8Left_ = b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        }
        break;
      case State::kEscape:
        Escape(b);
        break;
      case State::kCharset:
        lineDrawing_ = b == '0';
        state_ = State::kGround;
        break;
      case State::kCsi:
        if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kGround;
          Csi(b);
        } else if (b < 0x20) {
          Control(b);  // as terminals do, a control inside a sequence still acts
        } else if (params_.empty() && !private_ && b >= '<' && b <= '?') {
          // The marker counts only as the first byte. It stays in params_ so that Csi can tell "?"
          // from the others, and Params skips it.
          private_ = true;
          params_ += static_cast<char>(b);
        } else {
          params_ += static_cast<char>(b);
        }
        break;
      case State::kString:
        // A string ends at BEL or at ESC followed by a backslash; its contents are dropped without
        // reaching the screen.
        if (b == 0x07) state_ = State::kGround;
        if (b == 0x1b) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        state_ = b == '\\' ? State::kGround : State::kString;
        break;
    }
  }
}

// Only the background and the reverse flag come from the pen; a cleared cell does not take on its
// foreground, bold or blink.
TerminalScreen::Cell TerminalScreen::Blank() const {
  Cell blank;
  blank.bg = pen_.bg;
  blank.reverse = pen_.reverse;
  return blank;
}

void TerminalScreen::Print(std::string glyph) {
  // The wrap waits for the next character. On 80 columns the 80th character leaves the cursor in
  // column 80, and the 81st goes to column 1 of the next row, scrolling if need be. A full last
  // row thus does not scroll by itself.
  if (wrapPending_) {
    wrapPending_ = false;
    if (autowrap_) {
      column_ = 1;
      LineFeed();
    }
  }
  Cell& cell = Put(column_, row_);
  cell = pen_;
  cell.glyph = std::move(glyph);
  if (column_ < columns_)
    ++column_;
  else
    wrapPending_ = true;
}

void TerminalScreen::Control(unsigned char byte) {
  switch (byte) {
    case '\a':
      ++bells_;
      break;
    case '\b':
      if (column_ > 1) --column_;
      wrapPending_ = false;
      break;
    case '\t':
      // Tab stops are at columns 9, 17, 25 and so on: from column 8, 7 / 8 * 8 + 9 gives 9, and
      // from column 9 it gives 17. Past the last stop the cursor halts in the last column.
      MoveTo(row_, std::min(columns_, (column_ - 1) / 8 * 8 + 9));
      break;
    case '\n':
    case '\v':
    case '\f':
      wrapPending_ = false;
      LineFeed();
      break;
    case '\r':
      MoveTo(row_, 1);
      break;
    default:
      break;
  }
}

void TerminalScreen::Escape(unsigned char byte) {
  // Most escapes end with this byte, so ground is the default; those that need more bytes set
  // their own state below.
  state_ = State::kGround;
  switch (byte) {
    case '[':
      state_ = State::kCsi;
      params_.clear();
      private_ = false;
      break;
    case ']':
    case 'P':
    case '_':
    case '^':
      state_ = State::kString;
      break;
    case '(':
      state_ = State::kCharset;
      break;
    case ')':
    case '*':
    case '+':
      state_ = State::kCharset;  // G1..G3 are never shifted in; their choice is read and dropped
      break;
    case 'D':
      wrapPending_ = false;
      LineFeed();
      break;
    case 'E':
      MoveTo(row_, 1);
      LineFeed();
      break;
    case 'M':
      ReverseIndex();
      break;
    case '7':
      SaveCursor();
      break;
    case '8':
      RestoreCursor();
      break;
    case 'c': {  // a full reset; the bells rung before it still count
      const size_t bells = bells_;
      *this = TerminalScreen(rows_, columns_);
      bells_ = bells;
      break;
    }
    default:
      break;  // keypad modes and the like
  }
}

// An empty parameter is kept as -1 so that the positions of the others hold: "5;;7" gives 5, -1,
// 7. No parameters at all give an empty list.
std::vector<int> TerminalScreen::Params() const {
  std::vector<int> list;
  int value = -1;
  for (size_t i = private_ ? 1 : 0; i < params_.size(); ++i) {
    const char c = params_[i];
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // The cap keeps the next multiplication, and the sums made with cursor positions, far from
      // overflowing an int.
      value = std::min(value, 99999);
    } else if (c == ';' || c == ':') {
      list.push_back(value);
      value = -1;
    }
  }
  if (value >= 0 || !list.empty()) list.push_back(value);
  return list;
}

// The default stands in for a missing and for an empty parameter, but a written 0 comes back as 0,
// which is why callers that count from 1 raise it themselves.
int TerminalScreen::Param(size_t index, int absent) const {
  const std::vector<int> list = Params();
  return index < list.size() && list[index] >= 0 ? list[index] : absent;
}

void TerminalScreen::Csi(unsigned char final) {
  const bool intermediate = params_.find_first_of(" !\"#$%&'()*+,-./") != std::string::npos;
  if (intermediate) return;  // cursor shapes (" q") and the like
  if (private_) {
    if (params_[0] == '?' && (final == 'h' || final == 'l')) SetMode(final == 'h');
    return;
  }
  // A count that is missing, empty or 0 means 1.
  const int n = std::max(1, Param(0, 1));
  switch (final) {
    case 'A':
      // The top margin stops the cursor only if it starts at or below it. With a region of rows 5
      // to 20, going up 10 ends in row 5 from row 7, but in row 1 from row 3. Down works the same
      // way with the bottom margin.
      MoveTo(std::max(row_ - n, row_ >= top_ ? top_ : 1), column_);
      break;
    case 'B':
      MoveTo(std::min(row_ + n, row_ <= bottom_ ? bottom_ : rows_), column_);
      break;
    case 'C':
      MoveTo(row_, column_ + n);
      break;
    case 'D':
      MoveTo(row_, column_ - n);
      break;
    case 'E':
      MoveTo(row_ + n, 1);
      break;
    case 'F':
      MoveTo(row_ - n, 1);
      break;
    case 'G':
    case '`':
      MoveTo(row_, n);
      break;
    case 'd':
      MoveTo(n, column_);
      break;
    case 'H':
    case 'f':
      MoveTo(std::max(1, Param(0, 1)), std::max(1, Param(1, 1)));
      break;
    case 'J': {  // 0: from the cursor on, 1: up to the cursor, 2 and 3: all
      const int part = Param(0, 0);
      Erase(part == 0 ? column_ : 1, part == 0 ? row_ : 1, part == 1 ? column_ : columns_,
            part == 1 ? row_ : rows_);
      break;
    }
    case 'K': {  // the same within the cursor's row
      const int part = Param(0, 0);
      Erase(part == 0 ? column_ : 1, row_, part == 1 ? column_ : columns_, row_);
      break;
    }
    case 'X':
      Erase(column_, row_, std::min(columns_, column_ + n - 1), row_);
      break;
    case 'P': {  // delete characters: the rest of the row moves left
      auto first = cells_.begin() + (row_ - 1) * columns_ + (column_ - 1);
      auto end = cells_.begin() + row_ * columns_;
      // The count is cut to what is left of the row, or the move would reach into the next one. In
      // column 78 of 80, deleting 5 gives k = 3: nothing moves and three cells are blanked.
      const long k = std::min<long>(n, end - first);
      std::move(first + k, end, first);
      std::fill(end - k, end, Blank());
      break;
    }
    case '@': {  // insert blanks: the rest of the row moves right
      auto first = cells_.begin() + (row_ - 1) * columns_ + (column_ - 1);
      auto end = cells_.begin() + row_ * columns_;
      const long k = std::min<long>(n, end - first);
      // Source and target overlap with the target to the right, so the copy must run from the end.
      std::move_backward(first, end - k, end);
      std::fill(first, first + k, Blank());
      break;
    }
    case 'L':
      // Rows are inserted from the cursor's row to the bottom margin, so rows outside the region
      // stay put; with the cursor outside it the command does nothing.
      if (row_ >= top_ && row_ <= bottom_) ScrollDown(row_, bottom_, n);
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) ScrollUp(row_, bottom_, n);
      break;
    case 'S':
      ScrollUp(top_, bottom_, n);
      break;
    case 'T':
      ScrollDown(top_, bottom_, n);
      break;
    case 'm':
      Sgr();
      break;
    case 'r': {
      const int top = std::max(1, Param(0, 1)), bottom = std::min(rows_, Param(1, rows_));
      // A region needs at least two rows; otherwise the old margins stay. The cursor goes home in
      // both cases.
      if (top < bottom) top_ = top, bottom_ = bottom;
      MoveTo(1, 1);
      break;
    }
    case 's':
      SaveCursor();
      break;
    case 'u':
      RestoreCursor();
      break;
    default:
      break;  // device reports, the Linux console's tones ("ESC [ 10 ; hz ]") and the like
  }
}

// Parameters act from left to right on the pen, which Print copies into each cell. "1;;31" sets
// bold, resets everything at the empty parameter, then sets foreground 1, so the result is not
// bold.
void TerminalScreen::Sgr() {
  std::vector<int> list = Params();
  if (list.empty()) list.push_back(0);
  for (size_t i = 0; i < list.size(); ++i) {
    const int p = std::max(list[i], 0);  // an empty parameter reads as 0
    // Taking an argument moves i along, so the loop does not read it again as an attribute: in
    // "38;5;5" the last 5 is a colour and does not switch on blinking.
    auto next = [&list, &i](int absent) { return i + 1 < list.size() ? list[++i] : absent; };
    if (p == 0) {
      pen_ = Cell{};
    } else if (p == 1 || p == 22) {  // each on, and off 20 higher
      pen_.bold = p == 1;
    } else if (p == 5 || p == 25) {
      pen_.blink = p == 5;
    } else if (p == 7 || p == 27) {
      pen_.reverse = p == 7;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p == 39) {
      pen_.fg = -1;
    } else if (p >= 90 && p <= 97) {
      pen_.fg = p - 90 + 8;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else if (p == 49) {
      pen_.bg = -1;
    } else if (p >= 100 && p <= 107) {
      pen_.bg = p - 100 + 8;
    } else if (p == 38 || p == 48) {
      // 256 colours (5;n) or true colour (2;r;g;b): kept only when they name one of the
      // 16, which is all the model tells apart.
      const int kind = next(-1);
      if (kind == 5) {
        const int colour = next(-1);
        if (colour >= 0 && colour < 16) (p == 38 ? pen_.fg : pen_.bg) = colour;
      } else if (kind == 2) {
        // The three components are consumed and the pen keeps its colour.
        next(0), next(0), next(0);
      }
    }
  }
}

void TerminalScreen::SetMode(bool on) {
  // One sequence may name several modes: "?7;25l" switches off both autowrap and the cursor.
  for (const int mode : Params()) {
    if (mode == 1) appCursorKeys_ = on;
    if (mode == 7) autowrap_ = on;
    if (mode == 25) cursorVisible_ = on;
  }
}

// The column stays as it is. Only the bottom margin scrolls; below the region the cursor moves
// down and stops in the last row.
void TerminalScreen::LineFeed() {
  if (row_ == bottom_)
    ScrollUp(top_, bottom_, 1);
  else if (row_ < rows_)
    ++row_;
}

void TerminalScreen::ReverseIndex() {
  wrapPending_ = false;
  if (row_ == top_)
    ScrollDown(top_, bottom_, 1);
  else if (row_ > 1)
    --row_;
}

// Both margins are inclusive. Scrolling rows 1 to 25 by 1 moves rows 2 to 25 up and blanks row 25.
// The cap on n keeps the move inside the region; at full height nothing moves and all of it is
// blanked.
void TerminalScreen::ScrollUp(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  auto first = cells_.begin() + (top - 1) * columns_;
  auto end = cells_.begin() + bottom * columns_;
  std::move(first + n * columns_, end, first);
  std::fill(end - n * columns_, end, Blank());
}

void TerminalScreen::ScrollDown(int top, int bottom, int n) {
  n = std::min(n, bottom - top + 1);
  auto first = cells_.begin() + (top - 1) * columns_;
  auto end = cells_.begin() + bottom * columns_;
  std::move_backward(first, end - n * columns_, end);
  std::fill(first, first + n * columns_, Blank());
}

// Clears a run in reading order, both ends included, not a rectangle. From column 10 of row 3 to
// the end of an 80 by 25 screen it covers offsets 169 to 1999.
void TerminalScreen::Erase(int fromColumn, int fromRow, int toColumn, int toRow) {
  const auto first = cells_.begin() + (fromRow - 1) * columns_ + (fromColumn - 1);
  const auto last = cells_.begin() + (toRow - 1) * columns_ + toColumn;
  if (first < last) std::fill(first, last, Blank());
  wrapPending_ = false;
}

// Only the position is saved, not the pen or the modes.
void TerminalScreen::SaveCursor() {
  savedRow_ = row_;
  savedColumn_ = column_;
}

void TerminalScreen::RestoreCursor() {
  MoveTo(savedRow_, savedColumn_);
}

// The clamping here lets callers pass targets beyond the edges while the cursor still indexes a
// real cell. A pending wrap is dropped, so the next character lands where the cursor was put.
void TerminalScreen::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, rows_);
  column_ = std::clamp(column, 1, columns_);
  wrapPending_ = false;
}

std::string TerminalScreen::Row(int row) const {
  std::string text;
  size_t kept = 0;
  for (int c = 1; c <= columns_; ++c) {
    const std::string& glyph = At(c, row).glyph;
    text += glyph;
    // kept counts bytes, not columns, as a glyph may take several. Blanks are cut by glyph alone,
    // so a coloured blank at the end goes too.
    if (glyph != " ") kept = text.size();
  }
  text.resize(kept);
  return text;
}

std::string TerminalScreen::Text() const {
  std::string text;
  for (int r = 1; r <= rows_; ++r) text += Row(r) + "\n";
  return text;
}

// Rows are searched one by one, so a text that wraps onto the next row is not found, nor one that
// needs a row's trailing blanks.
bool TerminalScreen::Shows(std::string_view text) const {
  for (int r = 1; r <= rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

// The position counts from 1 and is not checked: the caller keeps it on the screen. On 80 columns,
// column 3 of row 2 is index 82.
const TerminalScreen::Cell& TerminalScreen::At(int column, int row) const {
  return cells_[(row - 1) * columns_ + (column - 1)];
}
