// The keyboard on a terminal in raw mode: bytes read from the terminal go through the
// key decoder; a wait for a key blocks in poll, so an idle program uses no CPU. The wait
// also watches the pipe on which the signal handlers report their events, and wakes for the
// work that goes on in the background.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/background_work.hpp"
#include "platform/console.hpp"
#include "platform/key_decoder.hpp"
#include "platform/keyboard.hpp"

namespace exprasm {

// What the owner of the terminal adds to the wait for keys; each part may be left empty.
struct KeyWaitHooks {
  // Takes one event byte of the pipe; answers true when the window changed size so that
  // what is on the screen must be drawn for it.
  std::function<bool(char event)> OnEvent;
  // Whether only Esc may act now (a notice stands instead of the screen): every other key
  // is dropped as it is taken.
  std::function<bool()> OnlyEscape;
  // Work that the wait wakes for.
  BackgroundWork* Background = nullptr;
};

class TerminalKeyboard : public Keyboard {
 public:
  // `fd` is the terminal; `console` is flushed before every wait, so the screen is up to
  // date while the user thinks. `eventFd` (-1 for none) is the read end of the event pipe.
  TerminalKeyboard(int fd, Console& console, int eventFd = -1, KeyWaitHooks hooks = {})
      : fd_(fd), eventFd_(eventFd), console_(console), hooks_(std::move(hooks)) {}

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
  KeyWaitHooks hooks_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::vector<std::string> decoded_;
  std::chrono::steady_clock::time_point lastByte_;
};

}  // namespace exprasm
