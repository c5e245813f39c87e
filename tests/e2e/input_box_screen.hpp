// What the program's input box looks like on the 80x25 screen, row by row in text and colour,
// and the waits for the states that the program passes through between keys.
#pragma once

#include <string>
#include <string_view>

#include "pty_session.hpp"

namespace exprasm::e2e {

// A screen row as the scenarios expect it. `colors` has one letter per column:
//   B  black on light grey (0 on 7), the box
//   F  light grey on black (7 on 0), the edit field
//   S  dark grey on black (8 on 0), the shadow
//   .  not checked
struct ExpectedRow {
  int row;
  std::string_view text;  // without trailing blanks
  std::string_view colors;
};

// The box as drawn before any key: frame on rows 5 to 10 and columns 11 to 70, the prompt at
// column 33, the empty field on row 8 from column 14 (its left mark) to 67, the shadow one row
// lower and one column further right.
inline constexpr ExpectedRow kInputBox[] = {
    {5, "          ╔══════════════════════════════════════════════════════════╗",
     "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB.........."},
    {6, "          ║                      Enter Expression                    ║",
     "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS........."},
    {7, "          ║                                                          ║",
     "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS........."},
    {8, "          ║                                                          ║",
     "..........BBBFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFBBBS........."},
    {9, "          ║                                                          ║",
     "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS........."},
    {10, "          ╚══════════════════════════════════════════════════════════╝",
     "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS........."},
    {11, "", "...........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS........."},
};

inline constexpr int kFieldRow = 8;
inline constexpr int kFieldColumn = 15;  // the first of the 53 columns of the window
inline constexpr int kFieldWidth = 53;

// The row of the window that shows row `row` of the PC screen: the same on a window of 25
// rows or more; a lower window shows the bottom rows, 26 - height to 25.
int WindowRow(const PtySession& session, int row);

// The colour letters of `row` as the legend above gives them, with '.' wherever `expected`
// has '.', so that the two compare as strings and a difference shows where it is.
std::string ColorPicture(const PtySession& session, int row, std::string_view expected);

// The 53 columns of the field (on a window of 80 columns), without trailing blanks.
std::string FieldText(const PtySession& session);

// The editor waits for a key: the prompt is drawn and the cursor is visible on the field row.
// Keys typed before this are discarded by the program, so every scenario waits for it first.
bool WaitForEditor(PtySession& session);

// The editor waits with the field showing `text` and the cursor in `column`.
bool WaitForField(PtySession& session, std::string_view text, int column);

// The expression is processed and the program waits for a key: row 20 shows `infix` and the
// program has stopped writing. A key sent before the wait begins would not end it.
bool WaitForResult(PtySession& session, std::string_view infix);

}  // namespace exprasm::e2e
