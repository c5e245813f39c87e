// Every control sequence that exprasm sends to a terminal, with its meaning, in one place;
// the files that draw, give the terminal back or set the clipboard build their bytes from
// these and nothing else. All are ECMA-48 or xterm's (xterm's ctlseqs, "Control Sequences").
//
//   CR LF       CR (0x0D) LF (0x0A): column 1 of the next row; LF on the bottom row scrolls
//               the terminal up one row.
//   CUP         ESC [ row ; column H (Cursor Position): the cursor to a cell, both from 1;
//               ESC [ H is row 1, column 1. It also ends a deferred wrap.
//   ED 2        ESC [ 2 J (Erase in Display): every cell blank in the current background;
//               the cursor stays.
//   ICH         ESC [ @ (Insert Character): a blank at the cursor; the rest of the row moves
//               right one column and its last cell falls off. Nothing wraps or scrolls.
//   SGR 0       ESC [ 0 m (Select Graphic Rendition): the terminal's own colours, no
//               attributes.
//   SGR colours ESC [ 30+n ; 40+n m, or 90+n and 100+n for the bright forms: foreground and
//               background n of the eight ANSI colours.
//   DECTCEM     ESC [ ? 25 h / ESC [ ? 25 l (Text Cursor Enable Mode): show / hide the cursor.
//   DECSCUSR    ESC [ n SP q (Set Cursor Style): 0 the user's default, 2 a steady block,
//               4 a steady underline.
//   OSC 52      ESC ] 52 ; c ; base64 BEL (xterm's Manipulate Selection Data): the base64
//               text onto the clipboard ("c").
#pragma once

#include <string>
#include <string_view>

namespace exprasm {

inline constexpr std::string_view kLineBreak = "\r\n";
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseDisplay = "\x1b[2J";
inline constexpr std::string_view kInsertBlank = "\x1b[@";
inline constexpr std::string_view kResetAttributes = "\x1b[0m";
inline constexpr std::string_view kCursorShow = "\x1b[?25h";
inline constexpr std::string_view kCursorHide = "\x1b[?25l";
inline constexpr std::string_view kCursorShapeDefault = "\x1b[0 q";
inline constexpr std::string_view kCursorShapeBlock = "\x1b[2 q";
inline constexpr std::string_view kCursorShapeUnderline = "\x1b[4 q";

// CUP: ESC [ row ; column H.
void AppendCursorPosition(int row, int column, std::string& out);

// SGR colours: ESC [ foreground ; background m, each an SGR number (30..37, 90..97 and
// 40..47, 100..107).
void AppendColors(int foregroundSgr, int backgroundSgr, std::string& out);

// OSC 52: ESC ] 52 ; c ; `base64` BEL.
void AppendClipboardText(std::string_view base64, std::string& out);

}  // namespace exprasm
