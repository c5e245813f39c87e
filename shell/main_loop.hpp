// The loop of the interactive program, and the start-up around it.
#pragma once

#include "shell/shell_state.hpp"

namespace exprasm {

// Edits and processes one expression after another until the user leaves the editor with
// Esc, which leaves the input box on the screen.
void MainLoop(ShellState& state, ShellDevices& devices);

// The whole program on the given devices: loads the compiler's tables and runs MainLoop. A
// run-time failure on the way (RuntimeFailure, or exhausted memory as the code 7) ends it
// through the error report. Returns the exit status: 0 after Esc, 1 after a failure.
int RunProgram(ShellState& state, ShellDevices& devices);

}  // namespace exprasm
