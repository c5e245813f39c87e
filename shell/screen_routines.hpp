// The small screen routines the input box is drawn with: a double-line frame with its
// shadow, text at a position (plain, coloured or centred) and the centring rule.
#pragma once

#include <string_view>

#include "platform/console.hpp"

namespace exprasm {

// The column at which a text of `length` characters stands centred on the screen:
// floor((ScreenWidth - length) / 2 + 1.5).
int CenterColumn(const Console& screen, int length);

// Cursor to row, column; the text in the current colours.
void PrintAt(Console& screen, int row, int column, std::string_view text);

// Sets the colours (they stay set), cursor to row, column, hides the cursor, prints.
void PrintAtColored(Console& screen, int foreground, int background, int row, int column,
                    std::string_view text);

// The text on `row`, starting at CenterColumn of its length, in the current colours.
void PrintCentered(Console& screen, int row, std::string_view text);

// A double-line frame of `width` columns around `innerRows` blank rows, its top left corner
// at top, left, in foreground on background. A non-zero `shadow` adds a dark grey shadow one
// row lower and one column further right than the frame.
void DrawBox(Console& screen, int foreground, int background, int shadow, int top, int left,
             int innerRows, int width);

// DrawBox centred on the screen's width.
void DrawCenteredBox(Console& screen, int foreground, int background, int shadow, int top,
                     int innerRows, int width);

}  // namespace exprasm
