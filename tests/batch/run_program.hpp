// Runs the built program as a script would: standard input from a file or a pipe,
// standard output and standard error into files, no controlling terminal.
#pragma once

#include <string>
#include <vector>

namespace exprasm::testing {

struct ProgramRun {
  int ExitStatus = -1;  // -1 when the program did not exit normally
  std::string Output;   // standard output, exact bytes
  std::string Errors;   // standard error
};

enum class InputKind { kFile, kPipe };

struct ProgramOptions {
  std::vector<std::string> Arguments;
  InputKind Input = InputKind::kFile;
  // Where standard output goes; empty means a fresh temporary file that is read back.
  std::string OutputPath;
};

ProgramRun RunExprasm(const std::string& input, const ProgramOptions& options = {});

}  // namespace exprasm::testing
