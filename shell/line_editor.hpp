// The line editor: the framed input box with its prompt and a one-row field that scrolls
// horizontally over a line of any length.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.hpp"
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

// The smallest window that shows the input box whole with its shadow, and the rows the
// program writes on (1 to 21, and the message row, which is the bottom row on a window of
// fewer than 25 rows).
ScreenSize InputBoxScreenSize();

// Draws the input box and the prompt, lets the user edit `buffer` and returns the edited
// text, which also replaces `buffer`. Sets LastKey to the key that ended the edit. When the
// window changes size meanwhile, the screen becomes what a fresh prompt at the new size
// shows, with the text, the window and the cursor of the edit kept.
std::string ReadExpressionLine(ShellState& state, ShellDevices& devices, std::string& buffer);

// Where a field stands and how it looks: the marks shown immediately before and after it,
// the character behind the end of the text, the row and column of the left mark, the number
// of characters shown, and the field's colours.
struct EditField {
  std::string LeftMark;
  std::string RightMark;
  char Fill = ' ';
  int Row = 1;
  int Column = 1;
  int Width = 1;
  int Foreground = 7;
  int Background = 0;
};

// One edit: the text, the position in front of which the next character goes, the first
// character shown, insert or overwrite, and whether the next key is the first.
struct EditState {
  std::string EditText;
  int CursorPos = 1;
  int WindowStart = 1;
  bool InsertMode = true;
  bool FirstKey = true;
};

// Moves the window of a field `width` characters wide so that the cursor stays within the
// field.
void FollowCursor(EditState& edit, int width);

// Shows the field: the window over the text (moved so that the cursor stays within the
// field), the cursor visible in its place with the shape of the mode, the field's colours.
void DrawEditField(Console& screen, const EditField& field, EditState& edit);

// Acts on one key (its LastKey code and its text) as the editor does; true when the key
// ends the edit (Enter, Esc, Ctrl+F10, Alt+F10).
bool ApplyEditKey(EditState& edit, std::int16_t key, const std::string& keyText);

// Draws what surrounds the field afresh after a resize and moves the field where it now
// belongs.
using RedrawAroundField = std::function<void(EditField& field)>;

// Edits a copy of `text` in `field` until Enter, Esc, Ctrl+F10 or Alt+F10. Returns the
// edited text (the empty text after Esc) and sets LastKey and KeyText. Keys that are
// already waiting (a paste) are all applied before the field is drawn again. Leaves the
// cursor hidden and the colours at the field's.
std::string EditLine(ShellState& state, ShellDevices& devices, const std::string& text,
                     EditField field, const RedrawAroundField& redraw = {});

}  // namespace exprasm
