// The command line: no argument runs the program (interactively on a terminal, in batch
// mode when standard input is not one); --help and --version answer and end.
#pragma once

namespace exprasm {

// Returns the program's exit status; 2 for a usage error.
int RunCommandLine(int argc, char** argv);

}  // namespace exprasm
