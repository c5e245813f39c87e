// The codes that failed reads and writes are reported with, and the quiet end on a
// broken pipe.
#include "platform/runtime_failure.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace exprasm {

namespace {

// Causes that the error report knows by name (and EIO, which it shows by number); every
// other cause is reported as errno + 100, which lies above the report's table of names
// (53..76) and apart from the code for exhausted memory (7), so it is shown by its number
// alone.
struct ErrnoCode {
  int ErrnoValue;
  int Code;
};

// clang-format off
constexpr ErrnoCode kFailureCodes[] = {
    {ENOENT,       kFileNotFound},         // no such file
    {EEXIST,       kFileAlreadyExists},    // the file exists
    {ENOSPC,       kDiskFull},             // no space left on the device
    {EDQUOT,       kDiskFull},             // disk quota used up
    {EFBIG,        kDiskFull},             // file size limit reached
    {ENAMETOOLONG, kBadFileName},          // a name too long
    {EACCES,       kPermissionDenied},     // not allowed
    {EPERM,        kPermissionDenied},     // not permitted
    {EROFS,        kPermissionDenied},     // read-only file system
    {EXDEV,        kRenameAcrossDisks},    // across file systems
    {EISDIR,       kPathFileAccessError},  // a directory where a file was wanted
    {ENOTDIR,      kPathNotFound},         // a file where a directory was wanted
    {EIO,          kDeviceIoError},        // the device failed
};
// clang-format on

}  // namespace

int FailureCode(int errnoValue) {
  for (const ErrnoCode& entry : kFailureCodes) {
    if (entry.ErrnoValue == errnoValue) return entry.Code;
  }
  return kUnnamedErrnoBase + errnoValue;
}

void EndByBrokenPipe() {
  // SIGPIPE is ignored for the whole run, so that a write reports EPIPE; now it gets its
  // default action back and ends the process.
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipeOnly, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);
}

}  // namespace exprasm
