// The console on a terminal: the grid takes every operation, the renderer turns the
// difference into ECMA-48 / xterm sequences at each flush.
#include "platform/terminal_console.hpp"

#include <algorithm>
#include <utility>

#include "platform/escape_sequences.hpp"

namespace exprasm {

namespace {

ScreenSize Sane(ScreenSize size) {
  return ScreenSize{std::max(size.Width, 1), std::max(size.Height, 1)};
}

}  // namespace

TerminalConsole::TerminalConsole(GlyphEncoding encoding, ScreenSize size, Writer writer)
    : writer_(std::move(writer)),
      size_(Sane(size)),
      grid_(size_.Width, kRows),
      renderer_(encoding) {}

void TerminalConsole::ClearScreen() {
  grid_.Clear();
}

void TerminalConsole::Locate(int row, int column) {
  grid_.Locate(row, column);
}

void TerminalConsole::SetColors(int foreground, int background) {
  grid_.SetColors(foreground, background);
}

void TerminalConsole::Print(std::string_view text) {
  grid_.Print(text);
}

void TerminalConsole::NewLine() {
  grid_.NewLine();
}

void TerminalConsole::ShowCursor(bool visible) {
  grid_.ShowCursor(visible);
}

void TerminalConsole::SetCursorShape(int startLine, int endLine) {
  grid_.SetCursorShape(startLine, endLine);
}

void TerminalConsole::Resize(ScreenSize size) {
  size_ = Sane(size);
  // A window too small shows the notice; the screen keeps its width until the window is
  // large enough again, so that it comes back as it was.
  if (!TooSmall()) grid_.SetWidth(size_.Width);
  renderer_.Invalidate();
}

void TerminalConsole::Flush() {
  renderer_.Render(grid_, size_, buffer_);
  buffer_ += control_;
  control_.clear();
  if (buffer_.empty()) return;
  writer_(buffer_);
  buffer_.clear();
}

void TerminalConsole::WriteControl(std::string_view bytes) {
  control_ += bytes;
}

std::string TerminalConsole::ExitSequence() const {
  std::string out;
  out += kResetAttributes;
  out += kCursorShapeDefault;
  out += kCursorShow;
  if (!renderer_.Rendered()) return out;
  int lowest;  // the terminal row of the lowest row drawn
  if (renderer_.ShowingNotice()) {
    lowest = ScreenRenderer::NoticeRow(size_);
  } else {
    const int drawn = grid_.LowestDrawnRow();
    // 0 as well when every row drawn is above a low window: the cursor goes to its top.
    lowest = drawn == 0 ? 0 : ScreenRenderer::TerminalRow(drawn, kRows, size_.Height);
  }
  if (lowest < size_.Height) {
    AppendCursorPosition(lowest + 1, 1, out);
  } else {
    AppendCursorPosition(size_.Height, 1, out);
    out += kLineBreak;  // the lowest row drawn is the last: scroll one row
  }
  return out;
}

}  // namespace exprasm
