// A run-time failure of the platform (a failing read or write, exhausted memory). It
// unwinds to the top of the program, which runs the error report and exits with status 1.
// A reader of standard output that has gone is no failure: BrokenPipe ends the run quietly.
#pragma once

#include <exception>

namespace exprasm {

inline constexpr int kOutOfMemory = 7;
inline constexpr int kFileNotFound = 53;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
inline constexpr int kDeviceIoError = 57;
// Every other errno value e is reported as kUnnamedErrnoBase + e.
inline constexpr int kUnnamedErrnoBase = 100;

class RuntimeFailure : public std::exception {
 public:
  explicit RuntimeFailure(int code) : code_(code) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return "run-time failure"; }

 private:
  int code_;
};

// Standard output's reader has gone (EPIPE). Not a RuntimeFailure: the top of each mode
// catches it, gives the terminal back, and calls EndByBrokenPipe.
class BrokenPipe : public std::exception {
 public:
  const char* what() const noexcept override { return "broken pipe"; }
};

// The code that a failed read or write with the given errno value is reported with.
int FailureCode(int errnoValue);

// Ends the program as the standard tools end on a broken pipe: by SIGPIPE with its
// default action, so that the shell shows the status of a program killed by it (141).
[[noreturn]] void EndByBrokenPipe();

}  // namespace exprasm
