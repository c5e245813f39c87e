// Standard output for people, on a terminal: the text is split at its line breaks
// (CR LF), and the pieces between them are printed as glyphs, so no byte of an
// expression can reach the terminal as a control character.
#pragma once

#include <functional>
#include <string_view>

#include "platform/standard_output.hpp"

namespace exprasm {

class TextOutput : public StandardOutput {
 public:
  // `print` gets code page 437 text without line breaks, to be shown glyph by glyph;
  // `newLine` gets each CR LF; `flush` pushes out what they produced.
  TextOutput(std::function<void(std::string_view)> print, std::function<void()> newLine,
             std::function<void()> flush);

  void Write(std::string_view bytes) override;
  // A CR held back because its LF might follow in the next Write is printed here.
  void Flush() override;

 private:
  std::function<void(std::string_view)> print_;
  std::function<void()> newLine_;
  std::function<void()> flush_;
  bool heldCarriageReturn_ = false;
};

}  // namespace exprasm
