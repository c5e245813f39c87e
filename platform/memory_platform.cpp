// The in-memory console, keyboard, standard output and clipboard service. The console
// follows the PC console's rules for wrapping and scrolling so that the shell's tests
// see the screen a PC would show.
#include "platform/memory_platform.hpp"

#include <algorithm>

#include "platform/runtime_failure.hpp"

namespace exprasm {

MemoryConsole::MemoryConsole(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

void MemoryConsole::ClearScreen() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', foreground_, background_});
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

void MemoryConsole::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, height_);
  cursorColumn_ = std::clamp(column, 1, width_);
}

void MemoryConsole::SetColors(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void MemoryConsole::Print(std::string_view text) {
  for (char byte : text) {
    std::size_t index = static_cast<std::size_t>(cursorRow_ - 1) * width_ + (cursorColumn_ - 1);
    cells_[index] = Cell{static_cast<unsigned char>(byte), foreground_, background_};
    // The PC console moves on as soon as the last column is written, no deferred wrap.
    if (++cursorColumn_ > width_) NewLine();
  }
}

void MemoryConsole::NewLine() {
  cursorColumn_ = 1;
  if (cursorRow_ == height_) {
    Scroll();
  } else {
    ++cursorRow_;
  }
}

void MemoryConsole::ShowCursor(bool visible) {
  cursorVisible_ = visible;
}

void MemoryConsole::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

const Cell& MemoryConsole::At(int row, int column) const {
  row = std::clamp(row, 1, height_);
  column = std::clamp(column, 1, width_);
  return cells_[static_cast<std::size_t>(row - 1) * width_ + (column - 1)];
}

std::string MemoryConsole::RowText(int row) const {
  std::string text;
  text.reserve(width_);
  for (int column = 1; column <= width_; ++column)
    text.push_back(At(row, column).Char);
  return text;
}

// Everything moves up one row; the new last row is blank in the current colours.
void MemoryConsole::Scroll() {
  std::move(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), Cell{' ', foreground_, background_});
}

bool MemoryKeyboard::PollKey(std::string& keyText) {
  if (pending_.empty()) return false;
  keyText = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

void MemoryKeyboard::ReadKey(std::string& keyText) {
  if (PollKey(keyText)) return;
  if (script_.empty()) throw KeyScriptExhausted();
  keyText = std::move(script_.front());
  script_.pop_front();
}

void MemoryOutput::Write(std::string_view bytes) {
  if (FailCode != 0) throw RuntimeFailure(FailCode);
  Bytes.append(bytes);
}

// Nothing is buffered, so there is nothing to push out and nothing that can fail here.
void MemoryOutput::Flush() {}

int MemoryClipboard::SetData(int format, std::string_view data, std::uint32_t size) {
  Format = format;
  Data = std::string(data);
  Size = size;
  return Record(0x1703);
}

int MemoryClipboard::Record(int function) {
  Calls.push_back(function);
  return static_cast<int>(Calls.size()) == FailCallNumber ? 0 : 1;
}

}  // namespace exprasm
