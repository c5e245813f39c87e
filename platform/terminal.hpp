// The controlling terminal (/dev/tty) in raw mode, with the console, the keyboard and the
// clipboard service on it.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

#include "platform/clipboard_service.hpp"
#include "platform/console.hpp"
#include "platform/keyboard.hpp"
#include "platform/standard_output.hpp"
#include "platform/terminal_clipboard.hpp"
#include "platform/terminal_console.hpp"
#include "platform/terminal_keyboard.hpp"

namespace exprasm {

class Terminal {
 public:
  // Opens /dev/tty, enters raw mode and arms the giving back of the terminal on every way
  // out: normal end, exceptions, exit(), every signal whose default action ends the
  // program, and crash signals (on a stack of their own). SIGTSTP, SIGTTIN and SIGTTOU
  // give the terminal back and stop; SIGCONT enters raw mode again and draws the whole
  // screen; SIGWINCH makes the keyboard's wait report the new size; SIGCHLD has a clipboard
  // tool that ended reaped. Returns nullptr with a one-line
  // `error` when there is no usable terminal (none, or TERM=dumb).
  static std::unique_ptr<Terminal> Open(std::string& error);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Console& GetConsole() { return console_; }
  Keyboard& GetKeyboard() { return keyboard_; }
  ClipboardService& GetClipboard() { return clipboard_; }
  // A window smaller than this shows a notice of the size needed instead of the screen.
  void SetMinimumSize(ScreenSize size);
  // Leaves raw mode, resets colours and cursor shape, shows the cursor and puts it below
  // the lowest row drawn since the last clear; ends what is left of a clipboard tool. Safe
  // to call more than once.
  void Restore();

  int Descriptor() const { return fd_; }
  TerminalConsole& Screen() { return console_; }

 private:
  Terminal(int fd, int eventFd, const termios& raw, GlyphEncoding encoding, ScreenSize size);
  // Writes a flushed update and prepares the bytes that a signal handler would send.
  void WriteUpdate(std::string_view bytes);
  // An event of the signal handlers, taken in the keyboard's wait; true for a new size.
  bool OnEvent(char event);
  ScreenSize ReadSize() const;

  int fd_;
  int eventFd_;
  termios raw_;
  bool restored_ = false;
  TerminalConsole console_;
  // Before the keyboard, whose wait feeds and ends the clipboard's tool.
  TerminalClipboard clipboard_;
  TerminalKeyboard keyboard_;
};

}  // namespace exprasm
