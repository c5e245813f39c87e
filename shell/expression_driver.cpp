// One expression from the edited line to the key press after its results: the screen rows
// of its tokens and items, the generated text framed by CR LF on standard output, the same
// text on the clipboard, and the rejection message on the bottom row.
#include "shell/expression_driver.hpp"

#include "shell/clipboard_export.hpp"
#include "shell/keyboard_routines.hpp"

namespace exprasm {
namespace {

constexpr int kInfixRow = 20;
constexpr int kErrorRow = 25;
constexpr int kErrorColumn = 2;
// The fifteen blanks behind the message are the program's format.
constexpr std::string_view kErrorMessage = " Error in Expression !               ";

// Every entry of the list, each followed by one blank.
void PrintList(Console& screen, const TextList& list) {
  for (int i = 1; i <= list.Count; ++i) {
    screen.Print(list.At(i));
    screen.Print(" ");
  }
}

}  // namespace

void ProcessExpression(ShellState& state, ShellDevices& devices, std::string_view line) {
  Console& screen = devices.Screen;
  CompilerState& compiler = state.Compiler;
  CompileExpression(state.Tables, line, compiler);

  screen.Locate(kInfixRow, 1);
  screen.Print(" Infix Notion = ");
  PrintList(screen, compiler.Tokens);
  screen.NewLine();
  screen.Print(" Reverse Polish Notion = ");
  PrintList(screen, compiler.RpnItems);
  // The generation's messages stand directly behind the last item, as it printed them.
  for (const std::string& message : compiler.ScreenMessages) {
    screen.Print(message);
    screen.NewLine();
  }

  compiler.OutputText.insert(0, kCrLf);
  screen.NewLine();
  devices.Output.Write(compiler.OutputText);
  devices.Output.Write(kCrLf);
  devices.Output.Flush();

  ClipboardExport(devices.Clipboard, compiler.OutputText);

  if (compiler.ExprError) {
    screen.Locate(kErrorRow, kErrorColumn);
    // The line break behind it scrolls the 25 rows up one, the message with them, as on the PC.
    screen.Print(kErrorMessage);
    screen.NewLine();
  }

  WaitForKeyPress(devices);
}

}  // namespace exprasm
