// Standard output, where the generated text goes.
#pragma once

#include <string_view>

namespace exprasm {

class StandardOutput {
 public:
  virtual ~StandardOutput() = default;
  // Writes the bytes (exactly, to a file or pipe; as readable text to a terminal).
  // A failing write throws RuntimeFailure with the code that fits its cause.
  virtual void Write(std::string_view bytes) = 0;
  // Pushes out whatever is buffered; may throw like Write.
  virtual void Flush() = 0;
};

}  // namespace exprasm
