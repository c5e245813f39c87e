// The console on a terminal: every operation becomes ECMA-48 / xterm sequences in one
// buffer. The terminal's autowrap is off while the console runs, and each wrap is an
// explicit CR LF, so the cursor is where the console says on every terminal.
#include "platform/terminal_console.hpp"

#include <algorithm>
#include <utility>

namespace exprasm {

namespace {

// Every sequence the console sends, with its meaning.
constexpr std::string_view kCursorHome = "\x1b[H";        // CUP: cursor to row 1, column 1
constexpr std::string_view kEraseDisplay = "\x1b[2J";     // ED 2: erase the whole screen
constexpr std::string_view kCursorShow = "\x1b[?25h";     // DECTCEM on
constexpr std::string_view kCursorHide = "\x1b[?25l";     // DECTCEM off
constexpr std::string_view kAutowrapOn = "\x1b[?7h";      // DECAWM on
constexpr std::string_view kAutowrapOff = "\x1b[?7l";     // DECAWM off
constexpr std::string_view kShapeBlock = "\x1b[2 q";      // DECSCUSR 2: steady block
constexpr std::string_view kShapeUnderline = "\x1b[4 q";  // DECSCUSR 4: steady underline
constexpr std::string_view kShapeDefault = "\x1b[0 q";    // DECSCUSR 0: the user's default
constexpr std::string_view kResetAttributes = "\x1b[0m";  // SGR 0
constexpr std::string_view kLineBreak = "\r\n";           // CR LF; LF on the last row scrolls
// CUP with a position: ESC [ row ; column H. SGR with colours: ESC [ fg ; bg m.

// The PC palette's first eight colours in ANSI order: black, blue, green, cyan, red,
// magenta, brown, light grey. 8..15 are their bright forms.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundSgr(int pc) {
  return (pc < 8 ? 30 : 90) + kAnsiOfPc[pc & 7];
}
int BackgroundSgr(int pc) {
  return (pc < 8 ? 40 : 100) + kAnsiOfPc[pc & 7];
}

void AppendCursorPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

// A cursor of at least half the cell's eight scan lines is a block (overwrite mode,
// 0..7); a thinner one is an underline (insert mode, 12..14).
enum Shape { kUnderline = 0, kBlock = 1 };
Shape ShapeOf(int startLine, int endLine) {
  return endLine - startLine + 1 >= 4 ? kBlock : kUnderline;
}

}  // namespace

TerminalConsole::TerminalConsole(GlyphEncoding encoding, SizeSource size, Writer writer)
    : encoding_(encoding), size_(std::move(size)), writer_(std::move(writer)) {}

std::string TerminalConsole::StartSequence() {
  return std::string(kAutowrapOff);
}

ScreenSize TerminalConsole::Size() const {
  ScreenSize size = size_();
  size.Width = std::max(size.Width, 1);
  size.Height = std::max(size.Height, 1);
  return size;
}

void TerminalConsole::ClampCursor(const ScreenSize& size) {
  row_ = std::clamp(row_, 1, size.Height);
  column_ = std::clamp(column_, 1, size.Width);
}

void TerminalConsole::ClearScreen() {
  EmitColors();  // the erased screen takes the current background
  buffer_ += kCursorHome;
  buffer_ += kEraseDisplay;
  row_ = column_ = 1;
  cursorInPlace_ = true;
  placed_ = true;
  lowestDrawnRow_ = 0;
}

void TerminalConsole::Locate(int row, int column) {
  ScreenSize size = Size();
  row_ = std::clamp(row, 1, size.Height);
  column_ = std::clamp(column, 1, size.Width);
  cursorInPlace_ = false;
  placed_ = true;
}

void TerminalConsole::SetColors(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void TerminalConsole::Print(std::string_view text) {
  if (text.empty()) return;
  ScreenSize size = Size();
  ClampCursor(size);
  EmitColors();
  // Positioned afresh for every print: a glyph the terminal draws wider than one cell
  // cannot shift what follows.
  cursorInPlace_ = false;
  EmitCursorPosition();
  for (char byte : text) {
    AppendGlyphs(std::string_view(&byte, 1), encoding_, buffer_);
    lowestDrawnRow_ = std::max(lowestDrawnRow_, row_);
    if (column_ == size.Width) {
      EmitLineBreak(size);
    } else {
      ++column_;
    }
  }
  placed_ = true;
}

void TerminalConsole::NewLine() {
  ScreenSize size = Size();
  ClampCursor(size);
  if (row_ < size.Height) {
    ++row_;
    column_ = 1;
    cursorInPlace_ = false;
  } else {
    EmitColors();  // the row that scrolls in takes the current background
    EmitCursorPosition();
    EmitLineBreak(size);
  }
  placed_ = true;
}

void TerminalConsole::EmitLineBreak(const ScreenSize& size) {
  buffer_ += kLineBreak;
  column_ = 1;
  if (row_ < size.Height) {
    ++row_;
  } else {
    lowestDrawnRow_ = std::max(lowestDrawnRow_ - 1, 0);  // everything moved up one row
  }
}

void TerminalConsole::ShowCursor(bool visible) {
  if (sentVisible_ == static_cast<int>(visible)) return;
  buffer_ += visible ? kCursorShow : kCursorHide;
  sentVisible_ = visible;
}

void TerminalConsole::SetCursorShape(int startLine, int endLine) {
  Shape shape = ShapeOf(startLine, endLine);
  if (sentShape_ == shape) return;
  buffer_ += shape == kBlock ? kShapeBlock : kShapeUnderline;
  sentShape_ = shape;
}

int TerminalConsole::ScreenWidth() const {
  return Size().Width;
}

int TerminalConsole::ScreenHeight() const {
  return Size().Height;
}

void TerminalConsole::Flush() {
  // Before a wait for a key the cursor must stand where the console put it.
  if (placed_ && !cursorInPlace_) {
    ClampCursor(Size());
    EmitCursorPosition();
  }
  if (buffer_.empty()) return;
  writer_(buffer_);
  buffer_.clear();
}

void TerminalConsole::WriteControl(std::string_view bytes) {
  buffer_ += bytes;
}

void TerminalConsole::EmitColors() {
  if (sentForeground_ == foreground_ && sentBackground_ == background_) return;
  buffer_ += "\x1b[";
  buffer_ += std::to_string(ForegroundSgr(foreground_));
  buffer_ += ';';
  buffer_ += std::to_string(BackgroundSgr(background_));
  buffer_ += 'm';
  sentForeground_ = foreground_;
  sentBackground_ = background_;
}

void TerminalConsole::EmitCursorPosition() {
  if (cursorInPlace_) return;
  AppendCursorPosition(row_, column_, buffer_);
  cursorInPlace_ = true;
}

std::string TerminalConsole::ExitSequence() const {
  std::string out;
  out += kResetAttributes;
  out += kShapeDefault;
  out += kCursorShow;
  out += kAutowrapOn;
  if (placed_) {
    ScreenSize size = Size();
    int below = std::min(lowestDrawnRow_, size.Height) + 1;
    if (below <= size.Height) {
      AppendCursorPosition(below, 1, out);
    } else {
      AppendCursorPosition(size.Height, 1, out);
      out += kLineBreak;  // the lowest row drawn is the last: scroll one row
    }
  }
  return out;
}

}  // namespace exprasm
