// Reading keys from the terminal. The decoder decides what the bytes mean; this file
// only waits for them, keeps the time of the escape wait and hands out the keys.
#include "platform/terminal_keyboard.hpp"

#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/runtime_failure.hpp"

namespace exprasm {

namespace {

// Waits up to `timeoutMs` (-1: without limit) until `fd` has input, an end or an
// error; > 0 then, 0 on timeout, < 0 on failure with errno set.
int WaitForInput(int fd, int timeoutMs) {
#ifdef __APPLE__
  // poll() does not work on terminal devices on macOS; select() does.
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  return select(fd + 1, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &limit);
#else
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, timeoutMs);
#endif
}

}  // namespace

bool TerminalKeyboard::TakeKey(std::string& keyText) {
  if (keys_.empty()) return false;
  keyText = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

bool TerminalKeyboard::ReadOnce() {
  unsigned char bytes[256];
  ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  // End of input or an error on the terminal: it has gone, and no key will ever come.
  if (n <= 0) throw RuntimeFailure(kDeviceIoError);
  std::vector<std::string> keys;
  for (ssize_t i = 0; i < n; ++i)
    decoder_.Feed(bytes[i], keys);
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  lastByte_ = std::chrono::steady_clock::now();
  return true;
}

int TerminalKeyboard::EscapeWaitLeft() const {
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - lastByte_);
  long left = KeyDecoder::kEscapeWaitMs - waited.count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool TerminalKeyboard::PollKey(std::string& keyText) {
  // A caller that polls in a loop must see its screen as well.
  console_.Flush();
  if (TakeKey(keyText)) return true;
  while (WaitForInput(fd_, 0) > 0 && ReadOnce()) {
    if (!keys_.empty()) break;
  }
  if (keys_.empty() && decoder_.Pending() && EscapeWaitLeft() == 0) {
    std::vector<std::string> keys;
    decoder_.Timeout(keys);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  return TakeKey(keyText);
}

void TerminalKeyboard::ReadKey(std::string& keyText) {
  console_.Flush();
  while (!TakeKey(keyText)) {
    // Blocks without a time limit unless a partial sequence waits for its next byte.
    int timeout = decoder_.Pending() ? EscapeWaitLeft() : -1;
    int result = timeout == 0 ? 0 : WaitForInput(fd_, timeout);
    if (result < 0) {
      if (errno == EINTR) continue;
      throw RuntimeFailure(kDeviceIoError);
    }
    if (result == 0) {
      std::vector<std::string> keys;
      decoder_.Timeout(keys);
      keys_.insert(keys_.end(), keys.begin(), keys.end());
      continue;
    }
    ReadOnce();
  }
}

void TerminalKeyboard::DiscardPending() {
  tcflush(fd_, TCIFLUSH);
  decoder_.Reset();
  keys_.clear();
}

}  // namespace exprasm
