// Batch mode: every line of standard input is one expression, compiled as if typed and
// ended with Enter. The generated text goes to standard output exactly as in the
// interactive mode; what the screen would show goes to standard error as plain lines.
#pragma once

#include <string>
#include <string_view>

#include "shell/compile_expression.hpp"
#include "platform/standard_output.hpp"

namespace exprasm {

// One batch run: the compiler's tables and state across lines, and the text for standard
// error. Owned by RunBatch; the tests drive it line by line.
struct BatchRun {
  CompilerTables Tables;
  CompilerState Compiler;
  std::string LineText;   // the current line in code page 437
  std::string ErrorText;  // the screen lines and messages for standard error, in UTF-8
  int LineNumber = 0;
  bool AnyFailed = false;  // a line was rejected or could not be read as text
};

// Compiles one input line (its line end already taken off) and appends the bytes for
// standard output to `output` and the text for standard error to `run.ErrorText`.
void CompileBatchLine(BatchRun& run, std::string_view rawLine, StandardOutput& output);

// Reads standard input to its end, line by line, and returns the exit status: 0 when every
// line compiled without rejection, 1 when a line was rejected or unreadable, or when a
// run-time failure ended the run (its error report goes to standard error).
int RunBatch();

}  // namespace exprasm
