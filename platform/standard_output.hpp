// Standard output, where the generated text goes, and the way the program opens it.
#pragma once

#include <memory>
#include <string_view>

namespace exprasm {

class Terminal;

class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  // Writes the bytes (exactly, to a file or pipe; as readable text to a terminal).
  // A failing write throws RuntimeFailure with the code that fits its cause.
  virtual void Write(std::string_view bytes) = 0;
  // Pushes out whatever is buffered; may throw like Write.
  virtual void Flush() = 0;
};

// Standard output (fd 1). A file or pipe gets the exact bytes, buffered, with partial
// writes and EINTR handled. A terminal gets the text through the glyph table as UTF-8
// (CR LF kept as line breaks); when it is the terminal of `terminal`, it goes through
// that terminal's console so that its cursor stays right. `terminal` may be null.
std::unique_ptr<StandardOutput> OpenStandardOutput(Terminal* terminal);

}  // namespace exprasm
