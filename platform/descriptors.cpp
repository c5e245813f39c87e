// Moving a descriptor out of the range of the standard streams.
#include "platform/descriptors.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace exprasm {

int MoveAboveStandardStreams(int fd) {
  if (fd < 0) return fd;
  if (fd > STDERR_FILENO) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
  }
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int savedErrno = errno;
  close(fd);
  errno = savedErrno;
  return moved;
}

}  // namespace exprasm
