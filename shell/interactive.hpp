// The interactive program: the input box on the controlling terminal, the generated text
// on standard output.
#pragma once

namespace exprasm {

// Runs the program on the terminal and returns its exit status: 0 after Esc, 1 after a
// run-time failure, 2 when there is no terminal that can serve it.
int RunInteractive();

}  // namespace exprasm
