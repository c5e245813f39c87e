// The shell's routines on the in-memory platform: an 80x25 screen, a scripted keyboard that
// also notes what the screen showed at every wait, standard output as bytes, and a recording
// clipboard. Keys are written in a small vocabulary, "a%<left><enter>".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_state.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm::testing {

// What the user saw while the editor waited for a key.
struct WaitView {
  std::string FieldRow;  // row 8, columns 14 to 67: the left mark and the 53-character window
  int CursorRow = 0;
  int CursorColumn = 0;
  bool CursorVisible = false;
  int ShapeStart = 0;
  int ShapeEnd = 0;
  int Flushes = 0;                // of the console, so far
  std::vector<std::string> Rows;  // the whole screen, Rows[0] is row 1
};

// A MemoryKeyboard that notes the screen at every blocking read.
class WatchedKeyboard : public MemoryKeyboard {
 public:
  explicit WatchedKeyboard(const MemoryConsole& screen) : screen_(screen) {}
  KeyWait ReadKey(std::string& keyText) override;

  std::vector<WaitView> Views;

 private:
  const MemoryConsole& screen_;
};

// The keys of `script`: a character stands for itself; <name> is a named key: <enter>,
// <esc>, <bs>, <tab>, <left>, <right>, <up>, <down>, <home>, <end>, <ins>, <del>, <pgup>,
// <pgdn>, <f1>, <f10>, <c-f10>, <a-f10>, <a-q>, <c-a>, <c-j>, and <lt> for "<".
std::vector<std::string> Keys(std::string_view script);

// An extended key: NUL and the scan code.
std::string Extended(int scanCode);

// Turns the box-drawing characters of a UTF-8 picture (╔ ═ ╗ ║ ╚ ╝) into their code page
// 437 bytes, so that expected screen rows can be written as they look.
std::string FromPicture(std::string_view picture);

// A whole row of the 80-column screen: the text, then blanks.
std::string Row(std::string_view text);

// Standard output that stands for the user pressing "z" while the text is being written,
// that is while an expression is processed.
class KeyDuringWriteOutput : public MemoryOutput {
 public:
  explicit KeyDuringWriteOutput(MemoryKeyboard& keys) : keys_(keys) {}
  void Write(std::string_view bytes) override;

 private:
  MemoryKeyboard& keys_;
};

// The characters of columns first..last of a row.
std::string Columns(const MemoryConsole& screen, int row, int first, int last);

// The shell on the in-memory platform: an 80x25 screen, a keyboard that notes the screen at
// every wait, standard output, the clipboard and the shell's state.
struct MemoryShell {
  MemoryConsole screen{80, 25};
  WatchedKeyboard keys{screen};
  MemoryOutput output;
  MemoryClipboard clipboard;
  ShellDevices devices{screen, keys, output, clipboard};
  ShellState state;
};

class ShellTest : public ::testing::Test, protected MemoryShell {
 protected:
  void ScriptKeys(std::string_view script);
};

}  // namespace exprasm::testing
