// Wires the shell to the real terminal and standard output, and gives the terminal back in
// its normal state whichever way the program ends.
#include "shell/interactive.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "platform/runtime_failure.hpp"
#include "platform/terminal.hpp"
#include "shell/line_editor.hpp"
#include "shell/main_loop.hpp"
#include "shell/shell_state.hpp"

namespace exprasm {

int RunInteractive() {
  std::string error;
  std::unique_ptr<Terminal> terminal = Terminal::Open(error);
  if (!terminal) {
    std::cerr << "exprasm: " << error
              << "; to compile without a terminal, pipe expressions on standard input"
                 " (exprasm < expressions.txt)\n";
    return 2;
  }
  terminal->SetMinimumSize(InputBoxScreenSize());
  std::unique_ptr<StandardOutput> output = OpenStandardOutput(terminal.get());
  ShellState state;
  ShellDevices devices{terminal->GetConsole(), terminal->GetKeyboard(), *output,
                       terminal->GetClipboard()};
  int status = 1;
  std::string failure;
  try {
    status = RunProgram(state, devices);
  } catch (const BrokenPipe&) {
    // The reader of standard output has gone: the terminal back first, then the quiet
    // end that the standard tools have.
    terminal->Restore();
    EndByBrokenPipe();
  } catch (const std::exception& e) {
    // A failure of the error report itself (the screen could not be written).
    failure = e.what();
  }
  terminal->Restore();
  if (!failure.empty()) std::cerr << "exprasm: " << failure << '\n';
  return status;
}

}  // namespace exprasm
