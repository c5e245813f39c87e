// The controlling terminal (/dev/tty) in raw mode, with the console, the keyboard and
// the clipboard service on it; and standard output as the platform wires it.
#pragma once

#include <memory>
#include <string>

#include "platform/clipboard_service.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/standard_output.hpp"

namespace exprasm {

class Terminal {
 public:
  // Opens /dev/tty, enters raw mode and arms the restoring of the terminal on every
  // way out (normal end, exceptions, SIGTERM, SIGHUP, SIGINT, SIGQUIT, crash signals).
  // Returns nullptr with a one-line `error` when there is no usable terminal
  // (none, or TERM=dumb).
  static std::unique_ptr<Terminal> Open(std::string& error);
  virtual ~Terminal() = default;

  virtual Console& GetConsole() = 0;
  virtual Keyboard& GetKeyboard() = 0;
  virtual ClipboardService& GetClipboard() = 0;
  // Leaves raw mode, resets colours and cursor shape, shows the cursor and puts it
  // below the lowest row drawn since the last clear. Safe to call more than once.
  virtual void Restore() = 0;
};

// Standard output (fd 1). A file or pipe gets the exact bytes, buffered, with partial
// writes and EINTR handled. A terminal gets the text through the glyph table as UTF-8
// (CR LF kept as line breaks); when it is the terminal of `terminal`, it goes through
// that terminal's console so that its cursor stays right. `terminal` may be null.
std::unique_ptr<StandardOutput> OpenStandardOutput(Terminal* terminal);

}  // namespace exprasm
