// Reading keys from the terminal. The decoder decides what the bytes mean; this file
// only waits for them, keeps the time of the escape wait and hands out the keys.
#include "platform/terminal_keyboard.hpp"

#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "platform/runtime_failure.hpp"

namespace exprasm {

namespace {

struct Ready {
  bool Input = false;
  bool Event = false;
};

// Waits up to `timeoutMs` (-1: without limit) until `fd` has input (an end or an error
// included) or `eventFd` an event; > 0 then, 0 on timeout, < 0 on failure with errno set.
int WaitForInput(int fd, int eventFd, int timeoutMs, Ready& ready) {
#ifdef __APPLE__
  // poll() does not work on terminal devices on macOS; select() does.
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  if (eventFd >= 0) FD_SET(eventFd, &readable);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int result = select(std::max(fd, eventFd) + 1, &readable, nullptr, nullptr,
                      timeoutMs < 0 ? nullptr : &limit);
  if (result > 0) {
    ready.Input = FD_ISSET(fd, &readable);
    ready.Event = eventFd >= 0 && FD_ISSET(eventFd, &readable);
  }
  return result;
#else
  pollfd fds[2] = {{fd, POLLIN, 0}, {eventFd, POLLIN, 0}};
  int result = poll(fds, eventFd >= 0 ? 2 : 1, timeoutMs);
  if (result > 0) {
    ready.Input = fds[0].revents != 0;
    ready.Event = eventFd >= 0 && fds[1].revents != 0;
  }
  return result;
#endif
}

constexpr std::size_t kReadSize = 4096;

}  // namespace

bool TerminalKeyboard::TakeKey(std::string& keyText) {
  if (keys_.empty()) return false;
  keyText = std::move(keys_.front());
  keys_.pop_front();
  return true;
}

bool TerminalKeyboard::ReadOnce() {
  unsigned char bytes[kReadSize];
  ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  // End of input or an error on the terminal: it has gone, and no key will ever come.
  if (n <= 0) throw RuntimeFailure(kDeviceIoError);
  decoded_.clear();
  for (ssize_t i = 0; i < n; ++i)
    decoder_.Feed(bytes[i], decoded_);
  keys_.insert(keys_.end(), std::make_move_iterator(decoded_.begin()),
               std::make_move_iterator(decoded_.end()));
  lastByte_ = std::chrono::steady_clock::now();
  return true;
}

bool TerminalKeyboard::TakeEvents() {
  bool resized = false;
  char events[64];
  ssize_t n;
  while ((n = read(eventFd_, events, sizeof events)) > 0) {
    // Each kind of event is handled once, however often it came.
    bool seen[256] = {};
    for (ssize_t i = 0; i < n; ++i) {
      auto event = static_cast<unsigned char>(events[i]);
      if (seen[event]) continue;
      seen[event] = true;
      if (onEvent_ && onEvent_(events[i])) resized = true;
    }
  }
  return resized;
}

int TerminalKeyboard::EscapeWaitLeft() const {
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - lastByte_);
  long left = KeyDecoder::kEscapeWaitMs - waited.count();
  return left > 0 ? static_cast<int>(left) : 0;
}

void TerminalKeyboard::ResolveEscape() {
  decoded_.clear();
  decoder_.Timeout(decoded_);
  keys_.insert(keys_.end(), std::make_move_iterator(decoded_.begin()),
               std::make_move_iterator(decoded_.end()));
}

bool TerminalKeyboard::PollKey(std::string& keyText) {
  if (TakeKey(keyText)) return true;
  Ready ready;
  while (WaitForInput(fd_, -1, 0, ready) > 0 && ReadOnce()) {
    if (!keys_.empty()) break;
  }
  if (keys_.empty() && decoder_.Pending() && EscapeWaitLeft() == 0) ResolveEscape();
  return TakeKey(keyText);
}

KeyWait TerminalKeyboard::ReadKey(std::string& keyText) {
  while (!TakeKey(keyText)) {
    console_.Flush();
    // Blocks without a time limit unless a partial sequence waits for its next byte.
    int timeout = decoder_.Pending() ? EscapeWaitLeft() : -1;
    Ready ready;
    int result = timeout == 0 ? 0 : WaitForInput(fd_, eventFd_, timeout, ready);
    if (result < 0) {
      if (errno == EINTR) continue;
      throw RuntimeFailure(kDeviceIoError);
    }
    if (result == 0) {
      ResolveEscape();
      continue;
    }
    if (ready.Event && TakeEvents()) return KeyWait::kResized;
    if (ready.Input) ReadOnce();
  }
  return KeyWait::kKey;
}

void TerminalKeyboard::DiscardPending() {
  tcflush(fd_, TCIFLUSH);
  decoder_.Reset();
  keys_.clear();
}

}  // namespace exprasm
