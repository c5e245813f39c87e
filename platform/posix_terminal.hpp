// The terminal behind Terminal::Open, visible inside the platform so that standard
// output can tell whether it is the same terminal and share its console.
#pragma once

#include "platform/terminal.hpp"
#include "platform/terminal_clipboard.hpp"
#include "platform/terminal_console.hpp"
#include "platform/terminal_keyboard.hpp"

namespace exprasm {

class PosixTerminal : public Terminal {
 public:
  // `fd` is open on the terminal; Terminal::Open keeps its settings from before raw
  // mode where the signal handlers find them.
  PosixTerminal(int fd, GlyphEncoding encoding);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  Console& GetConsole() override { return console_; }
  Keyboard& GetKeyboard() override { return keyboard_; }
  ClipboardService& GetClipboard() override { return clipboard_; }
  void Restore() override;

  int Descriptor() const { return fd_; }
  TerminalConsole& Screen() { return console_; }

 private:
  // Writes a flushed update and prepares the bytes that a signal handler would send.
  void WriteUpdate(std::string_view bytes);

  int fd_;
  bool restored_ = false;
  TerminalConsole console_;
  TerminalKeyboard keyboard_;
  TerminalClipboard clipboard_;
};

}  // namespace exprasm
