// The input box and the editing of its field: insert and overwrite, cursor keys, deletion,
// and a first key that either replaces the offered line or keeps it for editing.
#include "shell/line_editor.hpp"

#include "shell/keyboard_routines.hpp"
#include "shell/screen_routines.hpp"

namespace exprasm {
namespace {

// The input box: black on light grey, rows 5 to 10, 60 columns, centred.
constexpr int kBoxForeground = 0;
constexpr int kBoxBackground = 7;
constexpr int kBoxTopRow = 5;
constexpr int kBoxInnerRows = 4;
constexpr int kBoxWidth = 60;
constexpr int kPromptRow = 6;
constexpr const char* kPrompt = " Enter Expression";
// The field: light grey on black on row 8, 53 characters behind a one-blank left mark that
// stands three columns into the box (column 14 on 80 columns).
constexpr int kFieldRow = 8;
constexpr int kFieldOffsetInBox = 3;
constexpr int kFieldWidth = 53;
constexpr int kFieldForeground = 7;
constexpr int kFieldBackground = 0;
constexpr int kFieldFill = ' ';

// Cursor shapes by scan lines: a low underline for insert, the upper half for overwrite.
constexpr int kInsertShapeStart = 12, kInsertShapeEnd = 14;
constexpr int kOverwriteShapeStart = 0, kOverwriteShapeEnd = 7;

// The key code of a key as the keyboard delivers it: the byte of an ordinary key, minus the
// scan code behind the NUL of an extended key.
std::int16_t KeyCode(const std::string& keyText) {
  if (keyText.empty()) return 0;
  const auto first = static_cast<unsigned char>(keyText[0]);
  if (first != 0) return first;
  if (keyText.size() < 2) return 0;
  return static_cast<std::int16_t>(-static_cast<unsigned char>(keyText[1]));
}

}  // namespace

std::string ReadExpressionLine(ShellState& state, ShellDevices& devices, std::string& buffer) {
  Console& screen = devices.Screen;
  DrawCenteredBox(screen, kBoxForeground, kBoxBackground, 1, kBoxTopRow, kBoxInnerRows, kBoxWidth);
  screen.SetColors(kBoxForeground, kBoxBackground);
  PrintCentered(screen, kPromptRow, kPrompt);
  // The field keeps its place inside the box on a screen of any width.
  const int fieldColumn = CenterColumn(screen, kBoxWidth) + kFieldOffsetInBox;
  std::string result = EditLine(state, devices, buffer, " ", "", kFieldFill, kFieldRow, fieldColumn,
                                kFieldWidth, kFieldForeground, kFieldBackground);
  buffer = result;
  return result;
}

std::string EditLine(ShellState& state, ShellDevices& devices, const std::string& text,
                     const std::string& leftMark, const std::string& rightMark, int fillCode,
                     int row, int column, int width, int foreground, int background) {
  Console& screen = devices.Screen;
  FlushKeyboard(devices);
  const char fill = static_cast<char>(fillCode);

  std::string editText = text;
  int cursorPos = 1;
  int windowStart = 1;
  bool insertMode = true;
  bool firstKey = true;

  for (;;) {
    // Show. Past the right edge the window follows the cursor, which then stands just
    // right of the field; left of the window, the window moves back to the cursor.
    if (cursorPos > width) windowStart = cursorPos - width;
    if (cursorPos < windowStart) windowStart = cursorPos;
    std::string field = leftMark;
    const auto start = static_cast<std::size_t>(windowStart - 1);
    if (start < editText.size()) field.append(editText, start, static_cast<std::size_t>(width));
    field.resize(leftMark.size() + static_cast<std::size_t>(width), fill);
    field.append(rightMark);
    PrintAtColored(screen, foreground, background, row, column, field);

    screen.Locate(row, column + 1 + cursorPos - windowStart);
    screen.ShowCursor(true);
    if (insertMode) {
      screen.SetCursorShape(kInsertShapeStart, kInsertShapeEnd);
    } else {
      screen.SetCursorShape(kOverwriteShapeStart, kOverwriteShapeEnd);
    }
    screen.SetColors(foreground, background);

    const int length = static_cast<int>(editText.size());
    WaitForKey(devices, state.KeyText);
    state.LastKey = KeyCode(state.KeyText);
    screen.ShowCursor(false);

    const std::int16_t key = state.LastKey;
    const bool characterKey = key >= kFirstCharacterKey && key <= kLastCharacterKey;
    // A character or Del typed first replaces the offered line; any other key keeps it.
    if (firstKey && (characterKey || key == kKeyDel)) {
      editText.clear();
      cursorPos = 1;
    }
    firstKey = false;

    const auto at = static_cast<std::size_t>(cursorPos - 1);
    if (characterKey) {
      if (insertMode) {
        editText.insert(at, state.KeyText);
      } else if (cursorPos <= length) {
        editText.replace(at, 1, state.KeyText);
      } else {
        editText.append(state.KeyText);
      }
      ++cursorPos;
      continue;
    }
    switch (key) {
      case kKeyEnter:
      case kKeyCtrlF10:
      case kKeyAltF10:
        return editText;
      case kKeyEsc:
        return std::string();
      case kKeyBackspace:
        if (cursorPos > 1 && cursorPos <= length + 1) {
          editText.erase(at - 1, 1);
          --cursorPos;
        }
        break;
      case kKeyLeft:
        if (cursorPos > 1) --cursorPos;
        break;
      case kKeyRight:
        if (cursorPos < length + 1) ++cursorPos;
        break;
      case kKeyHome:
        cursorPos = 1;
        break;
      case kKeyEnd:
        cursorPos = length + 1;
        break;
      case kKeyIns:
        insertMode = !insertMode;
        break;
      case kKeyDel:
        if (at < editText.size()) editText.erase(at, 1);
        break;
      default:
        break;
    }
  }
}

}  // namespace exprasm
