// The console on a terminal. It keeps its own cursor, behaves like the PC console
// (wrap and scroll at once, never the terminal's deferred wrap) and collects every
// update as escape sequences and glyphs in a buffer that Flush hands out in one piece.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/cp437.hpp"

namespace exprasm {

struct ScreenSize {
  int Width = 80;
  int Height = 25;
};

class TerminalConsole : public Console {
 public:
  // Asked for the terminal's size whenever it matters (it may change at any time).
  using SizeSource = std::function<ScreenSize()>;
  // Takes the bytes of one flush; called with everything at once.
  using Writer = std::function<void(std::string_view)>;

  TerminalConsole(GlyphEncoding encoding, SizeSource size, Writer writer);

  void ClearScreen() override;
  void Locate(int row, int column) override;
  void SetColors(int foreground, int background) override;
  void Print(std::string_view text) override;
  void NewLine() override;
  void ShowCursor(bool visible) override;
  void SetCursorShape(int startLine, int endLine) override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void Flush() override;

  // Appends bytes that go to the terminal as they are (a control string such as OSC 52);
  // they must leave the cursor and the colours where they were.
  void WriteControl(std::string_view bytes);

  // The bytes that prepare the terminal for the console: the terminal's own wrap off,
  // so that a glyph in the last column never moves its cursor behind our back.
  static std::string StartSequence();
  // The bytes that hand the terminal back: default colours and cursor shape, cursor
  // shown, wrap on, and the cursor at column 1 of the row below the lowest row drawn
  // since the last clear (left where it is if the console never placed it).
  std::string ExitSequence() const;

 private:
  ScreenSize Size() const;
  void ClampCursor(const ScreenSize& size);
  void EmitColors();
  void EmitCursorPosition();
  // The cursor moves to column 1 of the next row, the screen scrolling on the last row;
  // the terminal's cursor is at the tracked position before and after.
  void EmitLineBreak(const ScreenSize& size);

  GlyphEncoding encoding_;
  SizeSource size_;
  Writer writer_;
  std::string buffer_;

  int row_ = 1, column_ = 1;
  int foreground_ = 7, background_ = 0;
  // The terminal's cursor stands at row_, column_ (otherwise the next output moves it).
  bool cursorInPlace_ = false;
  // The console has put the cursor somewhere of its choosing since it started.
  bool placed_ = false;
  int lowestDrawnRow_ = 0;  // 0: nothing drawn since the last clear
  // What the terminal was last told; -1 for not yet.
  int sentForeground_ = -1, sentBackground_ = -1;
  int sentVisible_ = -1;
  int sentShape_ = -1;
};

}  // namespace exprasm
