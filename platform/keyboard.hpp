// The keyboard as the PC delivers it: an ordinary key is one code page 437 byte,
// an extended key is NUL followed by its scan code.
#pragma once

#include <string>

namespace exprasm {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Takes the next pending key into `keyText` and returns true; returns false at
  // once when no key is pending.
  virtual bool PollKey(std::string& keyText) = 0;
  // Blocks (without using the CPU) until a key arrives and takes it into `keyText`.
  virtual void ReadKey(std::string& keyText) = 0;
  // Drops every pending key, those not yet decoded included.
  virtual void DiscardPending() = 0;
};

}  // namespace exprasm
