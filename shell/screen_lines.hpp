// The screen lines of one compiled expression: the infix line, the reverse Polish line
// with the generation's messages behind it, and the rejection message. Rendered once,
// here, into a sink: the interactive driver puts them on the console, batch mode on
// standard error.
#pragma once

#include <string_view>

#include "shell/compile_expression.hpp"

namespace exprasm {

// What a sink offers the rendering (a type, not a base class: batch mode renders every
// line, and an inlined Print there saves a call for each of its pieces):
//   void Print(std::string_view cp437);  // text without line breaks
//   void NewLine();
template <typename Sink>
concept ScreenLineSink = requires(Sink& sink, std::string_view text) {
  sink.Print(text);
  sink.NewLine();
};

// The message that a rejected expression (ExprError) gets, as batch mode shows it.
inline constexpr std::string_view kRejectionText = " Error in Expression !";
// The same on the screen: the fifteen blanks behind the message are the program's format.
inline constexpr std::string_view kRejectionScreenText = " Error in Expression !               ";

namespace screen_lines_detail {

// The entries one after the other, each followed by one blank (a long line's list).
template <ScreenLineSink Sink>
[[gnu::noinline]] void RenderEntries(const TextList& list, Sink& sink) {
  for (const TextPiece piece : list.Pieces()) {
    sink.Print(list.TextOf(piece));
    sink.Print(" ");
  }
}

// Every entry of the list, each followed by one blank: the joined text the front end
// kept, or else the entries one after the other. Inline, and the entries not: batch mode
// called this twice a line for one copy each, 3 882 against 3 842 instructions a line
// (callgrind, 20 000 generated batch lines).
template <ScreenLineSink Sink>
[[gnu::always_inline]] inline void RenderList(const TextList& list, Sink& sink) {
  if (list.JoinedKept) {
    sink.Print(list.Joined.View());
    return;
  }
  RenderEntries(list, sink);
}

}  // namespace screen_lines_detail

// " Infix Notion = " and every token followed by one blank, no line break.
template <ScreenLineSink Sink>
void RenderInfixLine(const CompilerState& compiler, Sink& sink) {
  sink.Print(" Infix Notion = ");
  screen_lines_detail::RenderList(compiler.Tokens, sink);
}

// " Reverse Polish Notion = " and every item followed by one blank; then each message of
// the generation for the screen, followed by a line break, so that the first stands
// directly behind the last item. Returns whether the line was ended (a message followed).
template <ScreenLineSink Sink>
bool RenderReversePolishLine(const CompilerState& compiler, Sink& sink) {
  sink.Print(" Reverse Polish Notion = ");
  screen_lines_detail::RenderList(compiler.RpnItems, sink);
  bool ended = false;
  for (std::string_view message : compiler.ScreenMessages) {
    sink.Print(message);
    sink.NewLine();
    ended = true;
  }
  return ended;
}

}  // namespace exprasm
