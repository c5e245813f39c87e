// The program's entry: exprasm compiles the expressions typed into its input box, or,
// when standard input is not a terminal, every line of it.
#include "shell/command_line.hpp"

int main(int argc, char** argv) {
  return exprasm::RunCommandLine(argc, argv);
}
