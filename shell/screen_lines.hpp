// The screen lines of one compiled expression: the infix line, the reverse Polish line
// with the generation's messages behind it, and the rejection message. Rendered once,
// here, into a sink: the interactive driver puts them on the console, batch mode on
// standard error.
#pragma once

#include <string_view>

#include "platform/console.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm {

// What a sink offers the rendering:
//   void Print(std::string_view cp437);   // text without line breaks
//   void PrintList(const TextList& list); // every entry's text followed by one blank
//   void NewLine();
template <typename Sink>
concept ScreenLineSink = requires(Sink& sink, std::string_view text, const TextList& list) {
  sink.Print(text);
  sink.PrintList(list);
  sink.NewLine();
};

// The console as a sink of the screen lines of the expression `ExprText`.
class ConsoleLines {
 public:
  ConsoleLines(Console& console, PaddedView ExprText) : console_(console), line_(ExprText) {}
  void Print(std::string_view cp437) { console_.Print(cp437); }
  void PrintList(const TextList& list) {
    TextBuffer joined;
    list.AppendJoined(0, static_cast<std::size_t>(list.Count()), line_, joined);
    console_.Print(joined);
  }
  void NewLine() { console_.NewLine(); }

 private:
  Console& console_;
  const PaddedView line_;
};

// The message that a rejected expression (ExprError) gets, as batch mode shows it.
inline constexpr std::string_view kRejectionText = " Error in Expression !";
// The same on the screen: the fifteen blanks behind the message are the program's format.
inline constexpr std::string_view kRejectionScreenText = " Error in Expression !               ";

// " Infix Notion = " and every token followed by one blank, no line break.
template <ScreenLineSink Sink>
void RenderInfixLine(const CompilerState& compiler, Sink& sink) {
  sink.Print(" Infix Notion = ");
  sink.PrintList(compiler.Tokens);
}

// " Reverse Polish Notion = " and every item followed by one blank; then each message of
// the generation for the screen, followed by a line break, so that the first stands
// directly behind the last item. Returns whether the line was ended (a message followed).
template <ScreenLineSink Sink>
bool RenderReversePolishLine(const CompilerState& compiler, Sink& sink) {
  sink.Print(" Reverse Polish Notion = ");
  sink.PrintList(compiler.RpnItems);
  bool ended = false;
  for (const Message message : compiler.ScreenMessages) {
    sink.Print(MessageText(message));
    sink.NewLine();
    ended = true;
  }
  return ended;
}

}  // namespace exprasm
