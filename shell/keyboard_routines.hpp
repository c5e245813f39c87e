// The shell's keyboard routines: dropping type-ahead, waiting for the next key, and the
// wait for any key after an expression. Every wait first pushes the screen and standard
// output out, so that the user sees everything before the program blocks.
#pragma once

#include <string>

#include "shell/shell_state.hpp"

namespace exprasm {

// Drops every pending key; returns when none is left.
void FlushKeyboard(ShellDevices& devices);

// Blocks until a key arrives and stores it in `keyText`: one byte for an ordinary key, NUL
// and the scan code for an extended one. Ends without a key when the window changed size
// (KeyWait::kResized), so that the caller can draw its screen for the new size.
KeyWait WaitForKey(ShellDevices& devices, std::string& keyText);

// The wait after an expression: ends on a key pressed after it began, which is read and
// dropped. A key pressed before it, while the expression was processed, does not end it.
void WaitForKeyPress(ShellDevices& devices);

}  // namespace exprasm
