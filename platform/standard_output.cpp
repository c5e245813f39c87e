// Wiring standard output to what fd 1 is: a file or pipe gets the exact bytes; a terminal
// gets text for people, through the screen's console when it is the screen's terminal.
#include "platform/standard_output.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/cp437.hpp"
#include "platform/exact_output.hpp"
#include "platform/terminal.hpp"
#include "platform/text_output.hpp"

namespace exprasm {

namespace {

// The screen's descriptor is /dev/tty, whose device number is that of /dev/tty itself on
// Linux, not of the terminal behind it; so the terminals also count as the same when
// both belong to the same session (a session has one controlling terminal).
bool IsSameTerminal(int fd, int screenFd) {
  struct stat one, other;
  if (fstat(fd, &one) == 0 && fstat(screenFd, &other) == 0 && S_ISCHR(one.st_mode) &&
      S_ISCHR(other.st_mode) && one.st_rdev == other.st_rdev) {
    return true;
  }
  pid_t session = tcgetsid(fd);
  return session != -1 && session == tcgetsid(screenFd);
}

// Text for another terminal than the screen's: glyphs and CR LF, written as they come.
class OtherTerminalOutput : public StandardOutput {
 public:
  OtherTerminalOutput(int fd, GlyphEncoding encoding)
      : bytes_(fd),
        text_([this, encoding](std::string_view text) { Print(text, encoding); },
              [this] { bytes_.Write("\r\n"); }, [this] { bytes_.Flush(); }) {}
  void Write(std::string_view bytes) override { text_.Write(bytes); }
  void Flush() override { text_.Flush(); }

 private:
  void Print(std::string_view text, GlyphEncoding encoding) {
    std::string glyphs;
    AppendGlyphs(text, encoding, glyphs);
    bytes_.Write(glyphs);
  }
  ExactOutput bytes_;
  TextOutput text_;
};

}  // namespace

std::unique_ptr<StandardOutput> OpenStandardOutput(Terminal* terminal) {
  if (!isatty(STDOUT_FILENO)) return std::make_unique<ExactOutput>(STDOUT_FILENO);
  if (terminal != nullptr && IsSameTerminal(STDOUT_FILENO, terminal->Descriptor())) {
    TerminalConsole& console = terminal->Screen();
    return std::make_unique<TextOutput>([&console](std::string_view text) { console.Print(text); },
                                        [&console] { console.NewLine(); },
                                        [&console] { console.Flush(); });
  }
  return std::make_unique<OtherTerminalOutput>(STDOUT_FILENO, GlyphEncodingOfLocale());
}

}  // namespace exprasm
