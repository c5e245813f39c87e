// The keyboard as the PC delivers it: an ordinary key is one code page 437 byte,
// an extended key is NUL followed by its scan code.
#pragma once

#include <string>

namespace exprasm {

// How a wait for a key ended: with a key, or first with a new size of the window (the
// console has taken it; what is on the screen must be drawn for it).
enum class KeyWait { kKey, kResized };

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Takes the next key that is already there (typed or pasted) into `keyText` and returns
  // true; returns false at once when none is. Draws nothing.
  virtual bool PollKey(std::string& keyText) = 0;
  // Shows the screen, then blocks (without using the CPU) until a key arrives and takes it
  // into `keyText`, or until the window changes size.
  virtual KeyWait ReadKey(std::string& keyText) = 0;
  // Drops every pending key, those not yet decoded included.
  virtual void DiscardPending() = 0;
};

}  // namespace exprasm
