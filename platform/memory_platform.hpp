// In-memory stand-ins for the console, keyboard, standard output and clipboard
// service, so that the shell can be tested cell by cell without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard_service.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/standard_output.hpp"

namespace exprasm {

struct Cell {
  unsigned char Char = ' ';
  int Foreground = 7;
  int Background = 0;
};

// A grid of cells that behaves like the PC console (wrap and scroll).
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(int width = 80, int height = 25);

  void ClearScreen() override;
  void Locate(int row, int column) override;
  void SetColors(int foreground, int background) override;
  void Print(std::string_view text) override;
  void NewLine() override;
  void ShowCursor(bool visible) override;
  void SetCursorShape(int startLine, int endLine) override;
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  void Flush() override { ++flushCount_; }

  // 1-based row and column.
  const Cell& At(int row, int column) const;
  // The characters of a row as code page 437 bytes, all `width` of them.
  std::string RowText(int row) const;
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStartLine() const { return cursorStart_; }
  int CursorEndLine() const { return cursorEnd_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  int FlushCount() const { return flushCount_; }

 private:
  void Scroll();
  int width_, height_;
  std::vector<Cell> cells_;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 6, cursorEnd_ = 7;
  int foreground_ = 7, background_ = 0;
  int flushCount_ = 0;
};

// Thrown by MemoryKeyboard::ReadKey when a test's script has no key left, so that a
// test that waits for more keys than it scripted fails instead of hanging.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("the key script has no key left") {}
};

// Keys are either already pending (type-ahead, which DiscardPending drops) or
// scripted to arrive later, one for each ReadKey once nothing is pending.
class MemoryKeyboard : public Keyboard {
 public:
  void TypeAhead(std::string keyText) { pending_.push_back(std::move(keyText)); }
  void Script(std::string keyText) { script_.push_back(std::move(keyText)); }

  bool PollKey(std::string& keyText) override;
  void ReadKey(std::string& keyText) override;
  void DiscardPending() override {
    pending_.clear();
    ++discardCount_;
  }

  int DiscardCount() const { return discardCount_; }
  std::size_t ScriptLeft() const { return script_.size(); }

 private:
  std::deque<std::string> pending_;
  std::deque<std::string> script_;
  int discardCount_ = 0;
};

// Collects the bytes; when FailCode is non-zero every write throws RuntimeFailure(FailCode).
class MemoryOutput : public StandardOutput {
 public:
  void Write(std::string_view bytes) override;
  void Flush() override;

  std::string Bytes;
  int FailCode = 0;
};

// Records every call by its function number (0x1701 open, 0x1702 empty, 0x1703 set
// data, 0x1708 close) and answers success, except for the call whose 1-based position
// in the recording is FailCallNumber, which answers 0.
class MemoryClipboard : public ClipboardService {
 public:
  int Open() override { return Record(0x1701); }
  int Empty() override { return Record(0x1702); }
  int SetData(int format, std::string_view data, std::uint32_t size) override;
  int Close() override { return Record(0x1708); }

  std::vector<int> Calls;
  int FailCallNumber = 0;
  int Format = 0;
  std::string Data;  // as handed over, NUL included
  std::uint32_t Size = 0;

 private:
  int Record(int function);
};

}  // namespace exprasm
