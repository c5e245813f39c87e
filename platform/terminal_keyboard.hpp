// The keyboard on a terminal in raw mode: bytes read from the terminal go through the
// key decoder; a wait for a key blocks in poll, so an idle program uses no CPU. The wait
// also watches the pipe on which the signal handlers report a resize or a continue.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/console.hpp"
#include "platform/key_decoder.hpp"
#include "platform/keyboard.hpp"

namespace exprasm {

class TerminalKeyboard : public Keyboard {
 public:
  // Takes one event byte of the pipe; answers true when the window changed size.
  using EventHandler = std::function<bool(char event)>;

  // `fd` is the terminal; `console` is flushed before every wait, so the screen is up to
  // date while the user thinks. `eventFd` (-1 for none) is the read end of the event pipe.
  TerminalKeyboard(int fd, Console& console, int eventFd = -1, EventHandler onEvent = {})
      : fd_(fd), eventFd_(eventFd), console_(console), onEvent_(std::move(onEvent)) {}

  bool PollKey(std::string& keyText) override;
  // Throws RuntimeFailure(kDeviceIoError) when the terminal has gone (hung up).
  KeyWait ReadKey(std::string& keyText) override;
  // Empties the terminal's input queue and the decoder's partial sequence.
  void DiscardPending() override;

 private:
  bool TakeKey(std::string& keyText);
  // Reads once and feeds the decoder; false when nothing was there to read.
  bool ReadOnce();
  // Takes every event of the pipe; true when one of them was a new size.
  bool TakeEvents();
  // Milliseconds left of the escape wait; 0 when it has run out.
  int EscapeWaitLeft() const;
  void ResolveEscape();

  int fd_;
  int eventFd_;
  Console& console_;
  EventHandler onEvent_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::vector<std::string> decoded_;
  std::chrono::steady_clock::time_point lastByte_;
};

}  // namespace exprasm
