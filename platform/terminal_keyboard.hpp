// The keyboard on a terminal in raw mode: bytes read from the terminal go through the
// key decoder; a wait for a key blocks in poll, so an idle program uses no CPU.
#pragma once

#include <chrono>
#include <deque>
#include <string>

#include "platform/console.hpp"
#include "platform/key_decoder.hpp"
#include "platform/keyboard.hpp"

namespace exprasm {

class TerminalKeyboard : public Keyboard {
 public:
  // `fd` is the terminal; `console` is flushed before every look for a key, so the
  // screen is up to date while the user thinks.
  TerminalKeyboard(int fd, Console& console) : fd_(fd), console_(console) {}

  bool PollKey(std::string& keyText) override;
  // Throws RuntimeFailure(kDeviceIoError) when the terminal has gone (hung up).
  void ReadKey(std::string& keyText) override;
  // Empties the terminal's input queue and the decoder's partial sequence.
  void DiscardPending() override;

 private:
  bool TakeKey(std::string& keyText);
  // Reads once and feeds the decoder; false when nothing was there to read.
  bool ReadOnce();
  // Milliseconds left of the escape wait; 0 when it has run out.
  int EscapeWaitLeft() const;

  int fd_;
  Console& console_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::chrono::steady_clock::time_point lastByte_;
};

}  // namespace exprasm
