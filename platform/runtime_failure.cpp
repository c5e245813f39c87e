// The error code that a failed write to standard output is reported with.
#include "platform/runtime_failure.hpp"

#include <cerrno>

namespace exprasm {

namespace {

// Failures the error report knows by name; every other cause is reported as
// errno + 100, which lies above the report's table of names (53..76) and apart from
// the code for exhausted memory (7), so it is shown by its number alone.
struct ErrnoCode {
  int ErrnoValue;
  int Code;
};

constexpr ErrnoCode kWriteFailureCodes[] = {
    {ENOSPC, kDiskFull},          // no space left on the device
    {EDQUOT, kDiskFull},          // disk quota used up
    {EFBIG, kDiskFull},           // file size limit reached
    {EACCES, kPermissionDenied},  // not allowed
    {EPERM, kPermissionDenied},   // not permitted
    {EROFS, kPermissionDenied},   // read-only file system
    {EIO, kDeviceIoError},        // the device failed
};

constexpr int kUnnamedErrnoBase = 100;

}  // namespace

int WriteFailureCode(int errnoValue) {
  for (const ErrnoCode& entry : kWriteFailureCodes) {
    if (entry.ErrnoValue == errnoValue) return entry.Code;
  }
  return kUnnamedErrnoBase + errnoValue;
}

}  // namespace exprasm
