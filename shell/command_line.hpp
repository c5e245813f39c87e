// The command line, exprasm [OPTION]... [FILE]...: files are compiled in batch mode; no file
// runs the program interactively on a terminal, in batch mode when standard input is not
// one; -h/--help and -V/--version answer and end; -o FILE sends standard output's text to
// FILE; -j N/--jobs=N sets how many lines batch mode compiles at once; -q/--quiet leaves
// the screen lines out.
#pragma once

namespace exprasm {

// Returns the program's exit status; 2 for a usage error.
int RunCommandLine(int argc, char** argv);

}  // namespace exprasm
