// Exact-byte standard output and the write loop that every descriptor write uses.
#include "platform/exact_output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_failure.hpp"

namespace exprasm {

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n == 0) {
      return EIO;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Inherited a non-blocking descriptor: wait until it takes bytes again.
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return errno;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

ExactOutput::~ExactOutput() {
  try {
    Flush();
  } catch (const RuntimeFailure&) {
  } catch (const BrokenPipe&) {
  }
}

void ExactOutput::Write(std::string_view bytes) {
  if (bytes.size() >= kBufferSize) {
    Flush();
    WriteOrThrow(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void ExactOutput::Flush() {
  if (buffer_.empty()) return;
  // Dropped before the write: after a failure nothing is retried.
  std::string pending;
  pending.swap(buffer_);
  WriteOrThrow(pending);
  pending.clear();
  buffer_.swap(pending);  // the storage is kept for the next bytes
}

void ExactOutput::WriteOrThrow(std::string_view bytes) {
  const int error = WriteAll(fd_, bytes);
  if (error == EPIPE) throw BrokenPipe();
  if (error != 0) throw RuntimeFailure(FailureCode(error));
}

}  // namespace exprasm
