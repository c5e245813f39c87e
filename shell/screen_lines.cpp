// The one rendering of the infix and reverse Polish lines, for the console and for
// standard error alike.
#include "shell/screen_lines.hpp"

namespace exprasm {

namespace {

// Every entry of the list, each followed by one blank.
template <typename List>
void RenderList(const List& list, ScreenLineSink& sink) {
  for (int i = 1; i <= list.Count; ++i) {
    sink.Print(list.At(i));
    sink.Print(" ");
  }
}

}  // namespace

void RenderInfixLine(const CompilerState& compiler, ScreenLineSink& sink) {
  sink.Print(" Infix Notion = ");
  RenderList(compiler.Tokens, sink);
}

bool RenderReversePolishLine(const CompilerState& compiler, ScreenLineSink& sink) {
  sink.Print(" Reverse Polish Notion = ");
  RenderList(compiler.RpnItems, sink);
  bool ended = false;
  for (std::string_view message : compiler.ScreenMessages) {
    sink.Print(message);
    sink.NewLine();
    ended = true;
  }
  return ended;
}

}  // namespace exprasm
