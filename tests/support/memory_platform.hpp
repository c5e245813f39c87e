// In-memory stand-ins for the console, keyboard, standard output and clipboard
// service, so that the shell can be tested cell by cell without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clipboard_service.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen_grid.hpp"
#include "platform/standard_output.hpp"

namespace exprasm {

// The screen grid that the terminal's console uses too, without a terminal behind it.
class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(int width = 80, int height = 25) : grid_(width, height) {}

  void ClearScreen() override { grid_.Clear(); }
  void Locate(int row, int column) override { grid_.Locate(row, column); }
  void SetColors(int foreground, int background) override {
    grid_.SetColors(foreground, background);
  }
  void Print(std::string_view text) override { grid_.Print(text); }
  void NewLine() override { grid_.NewLine(); }
  void ShowCursor(bool visible) override { grid_.ShowCursor(visible); }
  void SetCursorShape(int startLine, int endLine) override {
    grid_.SetCursorShape(startLine, endLine);
  }
  int ScreenWidth() const override { return grid_.Width(); }
  int ScreenHeight() const override { return grid_.Height(); }
  void Flush() override { ++flushCount_; }

  // The window changed width (as after a resize).
  void SetWidth(int width) { grid_.SetWidth(width); }

  // 1-based row and column.
  const Cell& At(int row, int column) const { return grid_.At(row, column); }
  // The characters of a row as code page 437 bytes, all `width` of them.
  std::string RowText(int row) const { return grid_.RowText(row); }
  int CursorRow() const { return grid_.CursorRow(); }
  int CursorColumn() const { return grid_.CursorColumn(); }
  bool CursorVisible() const { return grid_.CursorVisible(); }
  int CursorStartLine() const { return grid_.CursorStartLine(); }
  int CursorEndLine() const { return grid_.CursorEndLine(); }
  int Foreground() const { return grid_.Foreground(); }
  int Background() const { return grid_.Background(); }
  int FlushCount() const { return flushCount_; }

 private:
  ScreenGrid grid_;
  int flushCount_ = 0;
};

// Thrown by MemoryKeyboard::ReadKey when a test's script has no key left, so that a
// test that waits for more keys than it scripted fails instead of hanging.
class KeyScriptExhausted : public std::runtime_error {
 public:
  KeyScriptExhausted() : std::runtime_error("the key script has no key left") {}
};

// Keys are either already pending (type-ahead, which DiscardPending drops) or scripted
// to arrive later: one key for each ReadKey once nothing is pending, a paste whose keys
// arrive at once (the first for that ReadKey, the others pending behind it), or a resize,
// which runs its action and ends that ReadKey with KeyWait::kResized.
class MemoryKeyboard : public Keyboard {
 public:
  void TypeAhead(std::string keyText) { pending_.push_back(std::move(keyText)); }
  void Script(std::string keyText) { script_.push_back(Arrival{{std::move(keyText)}, {}}); }
  void ScriptPaste(std::vector<std::string> keys) {
    script_.push_back(Arrival{std::move(keys), {}});
  }
  void ScriptResize(std::function<void()> resize) {
    script_.push_back(Arrival{{}, std::move(resize)});
  }

  bool PollKey(std::string& keyText) override;
  KeyWait ReadKey(std::string& keyText) override;
  void DiscardPending() override {
    pending_.clear();
    ++discardCount_;
  }

  int DiscardCount() const { return discardCount_; }
  std::size_t ScriptLeft() const { return script_.size(); }

 private:
  struct Arrival {
    std::vector<std::string> Keys;
    std::function<void()> Resize;
  };
  std::deque<std::string> pending_;
  std::deque<Arrival> script_;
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
