// The compiler behind the page: its input, one line or many, compiled as a batch run
// compiles it, and what the page shows of every line, as UTF-8 text with the PC's glyphs:
// the screen lines and the lines naming the messages, as batch mode writes them to standard
// error, and the generated text, as it writes its bytes to standard output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch/batch_line.hpp"

namespace exprasm {

// What the page shows of one line of its input.
struct PlaygroundLine {
  std::int64_t Number = 0;
  // The infix line, the reverse Polish line with the generation's screen messages, and the
  // rejection message: each ended by LF. Empty for a line that was not compiled.
  std::string Screen;
  // "<stdin>:LINE:COLUMN: " and a message, for each message of the line, each ended by LF.
  std::string Messages;
  // CR LF, the generated text, CR LF: the glyph of every byte, CR LF kept as the line end.
  // Empty for a line that was not compiled.
  std::string Output;
  bool Compiled = false;  // false: the line holds a character that code page 437 lacks
  bool Rejected = false;  // ExprError: the screen lines end with the rejection message
  bool Flagged = false;   // batch mode names the line on standard error
};

class Playground {
 public:
  Playground();
  Playground(const Playground&) = delete;
  Playground& operator=(const Playground&) = delete;

  // Compiles every line of `input` (each ended by LF or CR LF; a last line without LF
  // counts) as one batch run from its first line: the ABS labels count from 1 again.
  void CompileRun(std::string_view input);

  // The lines of the last run, in input order.
  const std::vector<PlaygroundLine>& Lines() const { return lines_; }

 private:
  void CompileLine(std::string_view rawLine, PlaygroundLine& shown);

  LineCompiler compiling_;
  std::vector<PlaygroundLine> lines_;
};

}  // namespace exprasm
