// The console on a terminal: the screen is a grid of 25 rows by the terminal's width that
// every operation changes, and each flush renders to the terminal what changed since the
// last one, in one write. The console keeps its own cursor and never relies on the
// terminal's wrap, which it leaves as the terminal has it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/screen_grid.hpp"
#include "platform/screen_renderer.hpp"

namespace exprasm {

class TerminalConsole : public Console {
 public:
  // The PC screen's rows.
  static constexpr int kRows = 25;
  // Takes the bytes of one flush; called with everything at once.
  using Writer = std::function<void(std::string_view)>;

  TerminalConsole(GlyphEncoding encoding, ScreenSize size, Writer writer);

  void ClearScreen() override;
  void Locate(int row, int column) override;
  void SetColors(int foreground, int background) override;
  void Print(std::string_view text) override;
  void NewLine() override;
  void ShowCursor(bool visible) override;
  void SetCursorShape(int startLine, int endLine) override;
  int ScreenWidth() const override { return grid_.Width(); }
  int ScreenHeight() const override { return grid_.Height(); }
  void Flush() override;

  // The terminal now has this size: the grid takes its width (unless the terminal is too
  // small, when the notice stands instead), and the next flush draws the whole screen
  // afresh.
  void Resize(ScreenSize size);
  ScreenSize TerminalSize() const { return size_; }
  // Terminals smaller than this get a notice of the size needed instead of the screen.
  void SetMinimumSize(ScreenSize size) { renderer_.SetMinimumSize(size); }
  bool TooSmall() const { return renderer_.TooSmall(size_); }
  // Others wrote on the terminal (it was given back while the program was stopped): the
  // next flush draws the whole screen afresh.
  void Invalidate() { renderer_.Invalidate(); }

  // Appends bytes that go to the terminal as they are with the next flush (a control string
  // such as OSC 52); they must leave the cursor and the colours where they were.
  void WriteControl(std::string_view bytes);

  const ScreenGrid& Grid() const { return grid_; }
  // Whether the screen was ever sent to the terminal.
  bool Rendered() const { return renderer_.Rendered(); }

  // The bytes that hand the terminal back: default colours and cursor shape, cursor
  // shown, and the cursor at column 1 of the row below the lowest row drawn since the
  // last clear (left where it is if nothing was ever rendered).
  std::string ExitSequence() const;

 private:
  Writer writer_;
  ScreenSize size_;
  ScreenGrid grid_;
  ScreenRenderer renderer_;
  std::string buffer_;
  std::string control_;
};

}  // namespace exprasm
