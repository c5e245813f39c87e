// Standard output as exact bytes, for a file or a pipe: buffered, written in full
// across partial writes and interruptions, a failure thrown as RuntimeFailure and a
// reader that has gone as BrokenPipe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/standard_output.hpp"

namespace exprasm {

class ExactOutput : public StandardOutput {
 public:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  explicit ExactOutput(int fd) : fd_(fd) {}
  // Pushes out what is left, ignoring a failure: a destructor cannot report it, so the
  // program calls Flush itself before it ends.
  ~ExactOutput() override;

  // Collects the bytes; writes them once kBufferSize have gathered. Bytes that would
  // fill the buffer on their own are written as they stand, after what was collected,
  // without a copy.
  void Write(std::string_view bytes) override;
  // Writes everything collected. On failure the collected bytes are dropped and
  // RuntimeFailure(FailureCode(errno)) is thrown; EPIPE throws BrokenPipe.
  void Flush() override;

 private:
  void WriteOrThrow(std::string_view bytes);

  int fd_;
  std::string buffer_;
};

// Writes all of `bytes` to `fd`, retrying after EINTR and partial writes and waiting
// while a non-blocking descriptor is full. Returns 0, or the errno of the failure
// (EIO when the descriptor takes no bytes at all).
int WriteAll(int fd, std::string_view bytes);

}  // namespace exprasm
