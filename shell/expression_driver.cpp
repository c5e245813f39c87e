// One expression from the edited line to the key press after its results: the screen rows
// of its tokens and items, the generated text framed by CR LF on standard output, the same
// text on the clipboard, and the rejection message on the bottom row.
#include "shell/expression_driver.hpp"

#include <string>

#include "shell/clipboard_export.hpp"
#include "shell/keyboard_routines.hpp"
#include "shell/screen_lines.hpp"

namespace exprasm {
namespace {

constexpr int kInfixRow = 20;
constexpr int kErrorRow = 25;
constexpr int kErrorColumn = 2;

}  // namespace

void ProcessExpression(ShellState& state, ShellDevices& devices, std::string_view line) {
  Console& screen = devices.Screen;
  CompilerState& compiler = state.Compiler;
  CompileExpression(line, compiler);

  // The screen lines go to the console at its cursor.
  screen.Locate(kInfixRow, 1);
  ConsoleLines lines(screen, compiler.ExprText.View());
  RenderInfixLine(compiler, lines);
  screen.NewLine();
  RenderReversePolishLine(compiler, lines);

  // The text is framed by CR LF on standard output; the clipboard gets it with the first.
  std::string text(kCrLf);
  text += compiler.OutputText.View();
  screen.NewLine();
  devices.Output.Write(text);
  devices.Output.Write(kCrLf);
  devices.Output.Flush();

  ClipboardExport(devices.Clipboard, text);

  if (compiler.ExprError) {
    screen.Locate(kErrorRow, kErrorColumn);
    // The line break behind it scrolls the 25 rows up one, the message with them, as on the PC.
    screen.Print(kRejectionScreenText);
    screen.NewLine();
  }

  WaitForKeyPress(devices);
}

}  // namespace exprasm
