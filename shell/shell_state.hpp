// The program-wide state of the shell and the four platform services it works on. The
// program's entry owns both and hands them by reference to every routine, so that each
// routine runs on the terminal and, in the tests, on the in-memory stand-ins alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/line_piece.hpp"
#include "platform/clipboard_service.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/standard_output.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm {

struct ShellState {
  // The edit buffer: 64 blanks at the first prompt, afterwards the previous line as typed.
  std::string InputTemplate;
  // The key that ended the last edit: a character code 1..255, or minus the scan code of an
  // extended key.
  std::int16_t LastKey = 0;
  // The last key read by WaitForKey: one byte, or NUL followed by the scan code.
  std::string KeyText;
  CompilerState Compiler;
};

struct ShellDevices {
  Console& Screen;
  Keyboard& Keys;
  StandardOutput& Output;
  ClipboardService& Clipboard;
};

}  // namespace exprasm
