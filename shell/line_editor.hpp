// The line editor: the framed input box with its prompt and a one-row field that scrolls
// horizontally over a line of any length.
#pragma once

#include <cstdint>
#include <string>

#include "shell/shell_state.hpp"

namespace exprasm {

// The LastKey codes the editor acts on: ordinary keys by their character code, extended
// keys by the negative of their PC scan code. Every other code does nothing.
inline constexpr std::int16_t kFirstCharacterKey = 32;  // 32..255: a character key
inline constexpr std::int16_t kLastCharacterKey = 255;
inline constexpr std::int16_t kKeyEnter = 13;
inline constexpr std::int16_t kKeyBackspace = 8;
inline constexpr std::int16_t kKeyEsc = 27;
inline constexpr std::int16_t kKeyCtrlF10 = -103;
inline constexpr std::int16_t kKeyAltF10 = -113;
inline constexpr std::int16_t kKeyLeft = -75;
inline constexpr std::int16_t kKeyRight = -77;
inline constexpr std::int16_t kKeyHome = -71;
inline constexpr std::int16_t kKeyEnd = -79;
inline constexpr std::int16_t kKeyIns = -82;
inline constexpr std::int16_t kKeyDel = -83;

// Draws the input box and the prompt, lets the user edit `buffer` and returns the edited
// text, which also replaces `buffer`. Sets LastKey to the key that ended the edit.
std::string ReadExpressionLine(ShellState& state, ShellDevices& devices, std::string& buffer);

// Edits a copy of `text` in a field of `width` characters on `row`, the left mark at
// `column` and the field right of it, until Enter, Esc, Ctrl+F10 or Alt+F10. Returns the
// edited text (the empty text after Esc) and sets LastKey and KeyText. Leaves the cursor
// hidden and the colours at foreground on background.
std::string EditLine(ShellState& state, ShellDevices& devices, const std::string& text,
                     const std::string& leftMark, const std::string& rightMark, int fillCode,
                     int row, int column, int width, int foreground, int background);

}  // namespace exprasm
