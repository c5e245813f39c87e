// The screen lines of one compiled expression: the infix line, the reverse Polish line
// with the generation's messages behind it, and the rejection message. Rendered once,
// here, into a sink: the interactive driver puts them on the console, batch mode on
// standard error.
#pragma once

#include <string_view>

#include "shell/compile_expression.hpp"

namespace exprasm {

// Where the screen lines go: code page 437 text without line breaks, and line breaks.
class ScreenLineSink {
 public:
  virtual ~ScreenLineSink() = default;
  virtual void Print(std::string_view cp437) = 0;
  virtual void NewLine() = 0;
};

// The message that a rejected expression (ExprError) gets, as batch mode shows it; the
// screen shows it with the fifteen blanks of kRejectionScreenText behind it.
inline constexpr std::string_view kRejectionText = " Error in Expression !";
// The fifteen blanks behind the message are the program's format.
inline constexpr std::string_view kRejectionScreenText = " Error in Expression !               ";

// " Infix Notion = " and every token followed by one blank, no line break.
void RenderInfixLine(const CompilerState& compiler, ScreenLineSink& sink);

// " Reverse Polish Notion = " and every item followed by one blank; then each message of
// the generation for the screen, followed by a line break, so that the first stands
// directly behind the last item. Returns whether the line was ended (a message followed).
bool RenderReversePolishLine(const CompilerState& compiler, ScreenLineSink& sink);

}  // namespace exprasm
