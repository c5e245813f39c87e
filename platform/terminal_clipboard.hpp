// The clipboard service on a terminal: the text goes to the terminal as OSC 52 and,
// where the desktop has a clipboard tool, to that tool as well.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clipboard_service.hpp"
#include "platform/desktop_clipboard.hpp"
#include "platform/terminal_console.hpp"

namespace exprasm {

// The clipboard text as UTF-8: `data` without its final NUL (at most `size` bytes),
// each CR LF as one LF, every other byte as its glyph.
std::string ClipboardUtf8(std::string_view data, std::uint32_t size);

// OSC 52, "set the clipboard": ESC ] 52 ; c ; base64 of `utf8` BEL.
std::string ClipboardControlString(std::string_view utf8);

class TerminalClipboard : public ClipboardService {
 public:
  explicit TerminalClipboard(TerminalConsole& console) : console_(console) {}

  // There is no clipboard to open, empty or close on a terminal: these succeed.
  int Open() override { return 1; }
  int Empty() override { return 1; }
  int Close() override { return 1; }
  // Sends the text and answers success: whether the terminal takes it cannot be known.
  int SetData(int format, std::string_view data, std::uint32_t size) override;

  // The desktop's tool, which the wait for keys tends.
  DesktopClipboard& Desktop() { return desktop_; }

 private:
  TerminalConsole& console_;
  DesktopClipboard desktop_;
};

}  // namespace exprasm
