// Reading keys from the terminal. The decoder decides what the bytes mean; this file
// only waits for them, keeps the time of the escape wait and hands out the keys.
#include "platform/terminal_keyboard.hpp"

#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

#include "platform/runtime_failure.hpp"

namespace exprasm {

namespace {

struct Ready {
  bool Input = false;
  bool Event = false;
  bool Writable = false;
};

// Waits up to `timeoutMs` (-1: without limit) until `fd` has input (an end or an error
// included), `eventFd` an event or `writeFd` room for bytes (either -1 for none); > 0 then,
// 0 on timeout, < 0 on failure with errno set.
int WaitForInput(int fd, int eventFd, int writeFd, int timeoutMs, Ready& ready) {
#ifdef __APPLE__
  // poll() does not work on terminal devices on macOS; select() does.
  fd_set readable, writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  FD_SET(fd, &readable);
  if (eventFd >= 0) FD_SET(eventFd, &readable);
  if (writeFd >= 0) FD_SET(writeFd, &writable);
  timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  int result = select(std::max({fd, eventFd, writeFd}) + 1, &readable, &writable, nullptr,
                      timeoutMs < 0 ? nullptr : &limit);
  if (result > 0) {
    ready.Input = FD_ISSET(fd, &readable);
    ready.Event = eventFd >= 0 && FD_ISSET(eventFd, &readable);
    ready.Writable = writeFd >= 0 && FD_ISSET(writeFd, &writable);
  }
  return result;
#else
  pollfd fds[3] = {{fd, POLLIN, 0}};
  nfds_t count = 1;
  nfds_t eventAt = 0, writeAt = 0;  // 0: not watched
  if (eventFd >= 0) {
    eventAt = count;
    fds[count++] = {eventFd, POLLIN, 0};
  }
  if (writeFd >= 0) {
    writeAt = count;
    fds[count++] = {writeFd, POLLOUT, 0};
  }
  int result = poll(fds, count, timeoutMs);
  if (result > 0) {
    ready.Input = fds[0].revents != 0;
    ready.Event = eventAt != 0 && fds[eventAt].revents != 0;
    ready.Writable = writeAt != 0 && fds[writeAt].revents != 0;
  }
  return result;
#endif
}

// The sooner of two waits in milliseconds, -1 standing for no limit.
int Sooner(int one, int other) {
  if (one < 0) return other;
  if (other < 0) return one;
  return std::min(one, other);
}

constexpr std::string_view kEscKey = "\x1b";

constexpr std::size_t kReadSize = 4096;

}  // namespace

bool TerminalKeyboard::TakeKey(std::string& keyText) {
  while (!keys_.empty()) {
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    // No key but Esc may act on a screen that cannot be seen.
    if (hooks_.OnlyEscape && hooks_.OnlyEscape() && key != kEscKey) continue;
    keyText = std::move(key);
    return true;
  }
  return false;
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
      if (hooks_.OnEvent && hooks_.OnEvent(events[i])) resized = true;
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
  while (WaitForInput(fd_, -1, -1, 0, ready) > 0 && ReadOnce()) {
    if (!keys_.empty()) break;
  }
  if (keys_.empty() && decoder_.Pending() && EscapeWaitLeft() == 0) ResolveEscape();
  return TakeKey(keyText);
}

KeyWait TerminalKeyboard::ReadKey(std::string& keyText) {
  while (!TakeKey(keyText)) {
    console_.Flush();
    BackgroundWork* work = hooks_.Background;
    // Blocks without a time limit unless a partial sequence waits for its next byte or the
    // background work is due.
    int timeout = decoder_.Pending() ? EscapeWaitLeft() : -1;
    if (work != nullptr) timeout = Sooner(timeout, work->MillisecondsToNext());
    const int writeFd = work != nullptr ? work->DescriptorToWrite() : -1;
    Ready ready;
    int result = timeout == 0 ? 0 : WaitForInput(fd_, eventFd_, writeFd, timeout, ready);
    if (result < 0) {
      if (errno == EINTR) continue;
      throw RuntimeFailure(kDeviceIoError);
    }
    if (work != nullptr && (result == 0 || ready.Writable)) work->Tend();
    if (result == 0) {
      if (decoder_.Pending() && EscapeWaitLeft() == 0) ResolveEscape();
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
