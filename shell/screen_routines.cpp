// The frame, the shadow and the positioned prints of the input box. The frame uses the
// double-line characters of code page 437; the shadow is dark grey blanks on black.
#include "shell/screen_routines.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace exprasm {
namespace {

// Code page 437 double-line box characters.
constexpr char kCornerTopLeft = '\xC9';      // 201
constexpr char kHorizontal = '\xCD';         // 205
constexpr char kCornerTopRight = '\xBB';     // 187
constexpr char kVertical = '\xBA';           // 186
constexpr char kCornerBottomLeft = '\xC8';   // 200
constexpr char kCornerBottomRight = '\xBC';  // 188

constexpr int kShadowForeground = 8;  // dark grey
constexpr int kShadowBackground = 0;  // black

// One row of the frame: `first`, width - 2 times `middle`, `last`.
std::string FrameRow(char first, char middle, char last, int width) {
  std::string row(1, first);
  row.append(static_cast<std::size_t>(std::max(width - 2, 0)), middle);
  row.push_back(last);
  return row;
}

}  // namespace

int CenterColumn(const Console& screen, int length) {
  return static_cast<int>(std::floor((screen.ScreenWidth() - length) / 2.0 + 1.5));
}

void PrintAt(Console& screen, int row, int column, std::string_view text) {
  screen.Locate(row, column);
  screen.Print(text);
}

void PrintAtColored(Console& screen, int foreground, int background, int row, int column,
                    std::string_view text) {
  screen.SetColors(foreground, background);
  screen.Locate(row, column);
  screen.ShowCursor(false);
  screen.Print(text);
}

void PrintCentered(Console& screen, int row, std::string_view text) {
  PrintAt(screen, row, CenterColumn(screen, static_cast<int>(text.size())), text);
}

void DrawBox(Console& screen, int foreground, int background, int shadow, int top, int left,
             int innerRows, int width) {
  // The shadow cell of a row stands where the cursor is after the row: left + width. On a
  // screen too narrow for it the shadow is cut at the right edge, so that it never lands on
  // the frame or wraps onto the next row.
  const int shadowColumn = left + width;
  const bool shadowCellFits = shadow != 0 && shadowColumn <= screen.ScreenWidth();
  PrintAtColored(screen, foreground, background, top, left,
                 FrameRow(kCornerTopLeft, kHorizontal, kCornerTopRight, width));
  for (int row = top + 1; row <= top + innerRows; ++row) {
    PrintAtColored(screen, foreground, background, row, left,
                   FrameRow(kVertical, ' ', kVertical, width));
    if (shadowCellFits)
      PrintAtColored(screen, kShadowForeground, kShadowBackground, row, shadowColumn, " ");
  }
  const int bottom = top + innerRows + 1;
  PrintAtColored(screen, foreground, background, bottom, left,
                 FrameRow(kCornerBottomLeft, kHorizontal, kCornerBottomRight, width));
  if (shadowCellFits)
    PrintAtColored(screen, kShadowForeground, kShadowBackground, bottom, shadowColumn, " ");
  const int shadowRowWidth = std::min(width, screen.ScreenWidth() - left);
  if (shadow != 0 && shadowRowWidth > 0)
    PrintAtColored(screen, kShadowForeground, kShadowBackground, bottom + 1, left + 1,
                   std::string(static_cast<std::size_t>(shadowRowWidth), ' '));
}

void DrawCenteredBox(Console& screen, int foreground, int background, int shadow, int top,
                     int innerRows, int width) {
  DrawBox(screen, foreground, background, shadow, top, CenterColumn(screen, width), innerRows,
          width);
}

}  // namespace exprasm
