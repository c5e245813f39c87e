// The program's entry: exprasm compiles the expressions typed into its input box, or,
// when standard input is not a terminal or files are named, every line of them.
#include <new>

#include "platform/runtime_failure.hpp"
#include "shell/command_line.hpp"
#include "shell/error_report.hpp"

int main(int argc, char** argv) {
  // Memory can run out before either mode has armed its report, while the command line is
  // read: that too is the report, never an abort.
  try {
    return exprasm::RunCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    return exprasm::ReportFailureOnStandardError(exprasm::kOutOfMemory);
  }
}
