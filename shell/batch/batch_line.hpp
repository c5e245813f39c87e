// One input line of batch mode compiled as if typed and ended with Enter: the bytes it
// gives standard output, the screen lines it gives standard error, and a line naming each
// of its messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/padded_line.hpp"
#include "shell/batch/line_sink.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm {

// What one thread compiles with; the ABS count of its state goes on from line to line.
struct LineCompiler {
  CompilerState State;
  std::string LineText;  // a line converted from UTF-8
  PaddedLine Padded;     // ExprText padded, for the screen lines
};

// Compiles `rawLine` (without its line end), line `lineNumber` of the input, and gives its
// bytes to `sink` while they are made: standard output gets CR LF, the generated text and
// CR LF. Returns whether the line was flagged: it could not be read as text, or it got a
// message or was rejected.
bool CompileBatchLine(LineCompiler& compiling, std::string_view rawLine, std::int64_t lineNumber,
                      LineSink& sink);

}  // namespace exprasm
