// The program's entry: exprasm compiles the expressions typed into its input box.
#include "shell/interactive.hpp"

int main() {
  return exprasm::RunInteractive();
}
