// A run-time failure of the platform (a failing write, exhausted memory). It unwinds
// to the top of the program, which runs the error report and exits with status 1.
#pragma once

#include <exception>

namespace exprasm {

inline constexpr int kOutOfMemory = 7;
inline constexpr int kDiskFull = 61;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDeviceIoError = 57;

class RuntimeFailure : public std::exception {
 public:
  explicit RuntimeFailure(int code) : code_(code) {}
  int Code() const { return code_; }
  const char* what() const noexcept override { return "run-time failure"; }

 private:
  int code_;
};

// The error code of a failed write with the given errno value.
int WriteFailureCode(int errnoValue);

}  // namespace exprasm
