// Runs the built program as a script would: standard input from a file or a pipe,
// standard output and standard error into files, no controlling terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace exprasm::testing {

struct ProgramRun {
  int ExitStatus = -1;   // -1 when the program did not exit normally
  int Signal = 0;        // the signal that ended it, when it did not exit
  std::string Output;    // standard output, exact bytes
  std::string Errors;    // standard error
  long WriteCalls = -1;  // write system calls of the whole run, where /proc tells them
};

enum class InputKind {
  kFile,
  kPipe,             // fed in small pieces, so that lines arrive split across reads
  kNonBlockingPipe,  // the same with O_NONBLOCK, fed with pauses so that reads find it empty
  kDirectory,        // a directory, which cannot be read
  kClosed,           // no standard input at all
};

enum class OutputKind {
  kFile,
  kClosed,      // no standard output at all
  kClosedPipe,  // a pipe whose reader takes OutputBytesRead bytes and goes
};

struct ProgramOptions {
  std::vector<std::string> Arguments;
  InputKind Input = InputKind::kFile;
  OutputKind Output = OutputKind::kFile;
  // Where standard output goes for kFile; empty means a fresh temporary file that is read
  // back.
  std::string OutputPath;
  std::size_t OutputBytesRead = 0;
  // Standard error on a pseudo-terminal, whose output the test reads and keeps.
  bool ErrorsOnTerminal = false;
  // Standard error into this file instead of one that is read back (/dev/full), or closed.
  std::string ErrorPath;
  bool ErrorsClosed = false;
  // The directory the program runs in; empty: the test's own.
  std::string Directory;
  // Limits of the program's address space and of the size of the files it writes, in
  // bytes; 0: none.
  long MemoryLimit = 0;
  long FileSizeLimit = 0;
};

ProgramRun RunExprasm(const std::string& input, const ProgramOptions& options = {});

}  // namespace exprasm::testing
