// The input box and the editing of its field: insert and overwrite, cursor keys, deletion,
// and a first key that either replaces the offered line or keeps it for editing.
#include "shell/line_editor.hpp"

#include <cmath>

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
constexpr char kFieldFill = ' ';
// Rows 1 to 21 hold the box and the two result lines; the message row comes below them.
constexpr int kFewestRows = 22;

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

// The box and its prompt; returns the column of the field's left mark.
int DrawInputBox(Console& screen) {
  DrawCenteredBox(screen, kBoxForeground, kBoxBackground, 1, kBoxTopRow, kBoxInnerRows, kBoxWidth);
  screen.SetColors(kBoxForeground, kBoxBackground);
  PrintCentered(screen, kPromptRow, kPrompt);
  // The field keeps its place inside the box on a screen of any width.
  return CenterColumn(screen, kBoxWidth) + kFieldOffsetInBox;
}

}  // namespace

ScreenSize InputBoxScreenSize() {
  // The box fits with its shadow when the shadow's column, CenterColumn + width, is on the
  // screen (62 columns for the 60 of the box).
  int columns = kBoxWidth + 1;
  while (static_cast<int>(std::floor((columns - kBoxWidth) / 2.0 + 1.5)) + kBoxWidth > columns)
    ++columns;
  return ScreenSize{columns, kFewestRows};
}

std::string ReadExpressionLine(ShellState& state, ShellDevices& devices, std::string& buffer) {
  Console& screen = devices.Screen;
  EditField field{" ",
                  "",
                  kFieldFill,
                  kFieldRow,
                  DrawInputBox(screen),
                  kFieldWidth,
                  kFieldForeground,
                  kFieldBackground};
  std::string result = EditLine(state, devices, buffer, field, [&screen](EditField& moved) {
    screen.ClearScreen();
    moved.Column = DrawInputBox(screen);
  });
  buffer = result;
  return result;
}

void FollowCursor(EditState& edit, int width) {
  // Past the right edge the window follows the cursor, which then stands just right of the
  // field; left of the window, the window moves back to the cursor.
  if (edit.CursorPos > width) edit.WindowStart = edit.CursorPos - width;
  if (edit.CursorPos < edit.WindowStart) edit.WindowStart = edit.CursorPos;
}

void DrawEditField(Console& screen, const EditField& field, EditState& edit) {
  FollowCursor(edit, field.Width);
  std::string shown = field.LeftMark;
  const auto start = static_cast<std::size_t>(edit.WindowStart - 1);
  if (start < edit.EditText.size())
    shown.append(edit.EditText, start, static_cast<std::size_t>(field.Width));
  shown.resize(field.LeftMark.size() + static_cast<std::size_t>(field.Width), field.Fill);
  shown.append(field.RightMark);
  PrintAtColored(screen, field.Foreground, field.Background, field.Row, field.Column, shown);

  screen.Locate(field.Row, field.Column + 1 + edit.CursorPos - edit.WindowStart);
  screen.ShowCursor(true);
  if (edit.InsertMode) {
    screen.SetCursorShape(kInsertShapeStart, kInsertShapeEnd);
  } else {
    screen.SetCursorShape(kOverwriteShapeStart, kOverwriteShapeEnd);
  }
  screen.SetColors(field.Foreground, field.Background);
}

bool ApplyEditKey(EditState& edit, std::int16_t key, const std::string& keyText) {
  const int length = static_cast<int>(edit.EditText.size());
  const bool characterKey = key >= kFirstCharacterKey && key <= kLastCharacterKey;
  // A character or Del typed first replaces the offered line; any other key keeps it.
  if (edit.FirstKey && (characterKey || key == kKeyDel)) {
    edit.EditText.clear();
    edit.CursorPos = 1;
  }
  edit.FirstKey = false;

  std::string& text = edit.EditText;
  const auto at = static_cast<std::size_t>(edit.CursorPos - 1);
  if (characterKey) {
    if (edit.InsertMode) {
      text.insert(at, keyText);
    } else if (edit.CursorPos <= length) {
      text.replace(at, 1, keyText);
    } else {
      text.append(keyText);
    }
    ++edit.CursorPos;
    return false;
  }
  switch (key) {
    case kKeyEnter:
    case kKeyCtrlF10:
    case kKeyAltF10:
    case kKeyEsc:
      return true;
    case kKeyBackspace:
      if (edit.CursorPos > 1 && edit.CursorPos <= length + 1) {
        text.erase(at - 1, 1);
        --edit.CursorPos;
      }
      break;
    case kKeyLeft:
      if (edit.CursorPos > 1) --edit.CursorPos;
      break;
    case kKeyRight:
      if (edit.CursorPos < length + 1) ++edit.CursorPos;
      break;
    case kKeyHome:
      edit.CursorPos = 1;
      break;
    case kKeyEnd:
      edit.CursorPos = length + 1;
      break;
    case kKeyIns:
      edit.InsertMode = !edit.InsertMode;
      break;
    case kKeyDel:
      if (at < text.size()) text.erase(at, 1);
      break;
    default:
      break;
  }
  return false;
}

std::string EditLine(ShellState& state, ShellDevices& devices, const std::string& text,
                     EditField field, const RedrawAroundField& redraw) {
  Console& screen = devices.Screen;
  FlushKeyboard(devices);
  EditState edit;
  edit.EditText = text;

  for (;;) {
    DrawEditField(screen, field, edit);
    if (WaitForKey(devices, state.KeyText) == KeyWait::kResized) {
      if (redraw) redraw(field);
      continue;
    }
    // Every key that is already waiting is applied in its order before the next drawing.
    bool drawn = true;
    do {
      state.LastKey = KeyCode(state.KeyText);
      screen.ShowCursor(false);
      if (ApplyEditKey(edit, state.LastKey, state.KeyText)) {
        // The field as it was before the ending key, as if each key had been drawn.
        if (!drawn) {
          DrawEditField(screen, field, edit);
          screen.ShowCursor(false);
        }
        return state.LastKey == kKeyEsc ? std::string() : edit.EditText;
      }
      // The window moves with every key, drawn or not, so that it ends where it would have.
      FollowCursor(edit, field.Width);
      drawn = false;
    } while (devices.Keys.PollKey(state.KeyText));
  }
}

}  // namespace exprasm
