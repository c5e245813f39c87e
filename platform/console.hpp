// The text console the shell draws on: a PC-style screen of cells with its own
// cursor, colours from the PC palette and code page 437 text.
#pragma once

#include <string_view>

namespace exprasm {

// A size of the screen or of the terminal's window, in columns and rows.
struct ScreenSize {
  int Width = 80;
  int Height = 25;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

class Console {
 public:
  virtual ~Console() = default;

  // Blank screen in the current colours, cursor at row 1, column 1.
  virtual void ClearScreen() = 0;
  // Puts the cursor at row, column (1-based); values beyond the screen are clamped.
  virtual void Locate(int row, int column) = 0;
  // PC palette numbers 0..15.
  virtual void SetColors(int foreground, int background) = 0;
  // Prints code page 437 bytes at the cursor in the current colours, every byte as
  // its glyph (control bytes included). A character in the last column moves the
  // cursor to column 1 of the next row at once; a wrap on the last row scrolls.
  virtual void Print(std::string_view text) = 0;
  // A line break (CR LF): column 1 of the next row, scrolling on the last row.
  virtual void NewLine() = 0;
  virtual void ShowCursor(bool visible) = 0;
  // The cursor shape by start and end scan line (12..14 underline, 0..7 upper half).
  virtual void SetCursorShape(int startLine, int endLine) = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Sends everything drawn since the last flush to the screen, in one write.
  virtual void Flush() = 0;
};

}  // namespace exprasm
