// One input line of batch mode compiled as if typed and ended with Enter: the bytes it
// gives standard output, the screen lines it gives standard error, and a line naming each
// of its messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/batch/line_sink.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm {

// A line of megabytes, or a chunk of input that holds one: its lists take more memory than
// all the short lines in flight.
inline constexpr std::size_t kLongInput = std::size_t{1} << 20;

// What one thread compiles with; the ABS count of its state goes on from line to line.
struct LineCompiler {
  CompilerState State;
  std::string LineText;  // a line converted from UTF-8
  bool Quiet = false;    // the screen lines are left out
  std::string Named;     // the start of a named line
  // A line of this many bytes or more is compiled in the least memory: its items take the
  // tokens' room, so that Tokens is empty once it is compiled.
  std::size_t LongLine = kLongInput;
};

// Where a line stands: the name of its input and its number there, from 1.
struct LinePlace {
  std::string_view Source;
  std::int64_t Number;
};

// Compiles `rawLine` (without its line end), the line at `place`, and gives its
// bytes to `sink` while they are made: standard output gets CR LF, the generated text and
// CR LF. Returns whether the line was flagged: it could not be read as text, or it got a
// message or was rejected.
bool CompileBatchLine(LineCompiler& compiling, std::string_view rawLine, LinePlace place,
                      LineSink& sink);

}  // namespace exprasm
