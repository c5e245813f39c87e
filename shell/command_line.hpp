// The command line: no argument runs the program (interactively on a terminal, in batch
// mode when standard input is not one); -h/--help and -V/--version answer and end;
// -j N/--jobs=N sets how many lines batch mode compiles at once.
#pragma once

namespace exprasm {

// Returns the program's exit status; 2 for a usage error.
int RunCommandLine(int argc, char** argv);

}  // namespace exprasm
