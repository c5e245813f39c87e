// Reading the input box back from the emulated screen.
#include "input_box_screen.hpp"

#include <algorithm>

namespace exprasm::e2e {
namespace {

// Turns cells of the emulated screen into strings that a test can compare, and waits by repeating
// such comparisons inside the session's WaitUntil, which reads more program output between tries.
// The text and cursor checks translate PC screen rows with WindowRow first, while ColorPicture
// takes its row as a window row.
char ColorLetter(int foreground, int background) {
  if (foreground == 0 && background == 7) return 'B';
  if (foreground == 7 && background == 0) return 'F';
  if (foreground == 8 && background == 0) return 'S';
  return '?';
}

// The program has nothing more to draw before it blocks for a key.
constexpr milliseconds kSettled{150};

}  // namespace

int WindowRow(const PtySession& session, int row) {
  // On 22 rows the shift is 3, so field row 8 is read from window row 5.
  return row - std::max(PtySession::kRows - session.Rows(), 0);
}

std::string ColorPicture(const PtySession& session, int row, std::string_view expected) {
  std::string picture;
  for (int column = 1; column <= PtySession::kColumns; ++column) {
    const std::size_t i = static_cast<std::size_t>(column - 1);
    if (i < expected.size() && expected[i] == '.') {
      picture += '.';
    } else {
      picture += ColorLetter(session.Foreground(row, column), session.Background(row, column));
    }
  }
  return picture;
}

std::string FieldText(const PtySession& session) {
  std::string text = session.Text(WindowRow(session, kFieldRow), kFieldColumn, kFieldWidth);
  // In a blank field nothing is found, and npos + 1 wraps to 0, so the whole string is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool WaitForEditor(PtySession& session) {
  return session.WaitUntil([&] {
    const Cursor cursor = session.GetCursor();
    return session.Row(WindowRow(session, 6)).find("Enter Expression") != std::string::npos &&
           cursor.visible && cursor.row == WindowRow(session, kFieldRow);
  });
}

bool WaitForField(PtySession& session, std::string_view text, int column) {
  return session.WaitUntil([&] {
    const Cursor cursor = session.GetCursor();
    return FieldText(session) == text && cursor.visible &&
           cursor.row == WindowRow(session, kFieldRow) && cursor.column == column;
  });
}

bool WaitForResult(PtySession& session, std::string_view infix) {
  // The quiet time starts counting after the row has matched.
  return session.WaitUntil([&] { return session.Row(WindowRow(session, 20)) == infix; }) &&
         session.WaitForQuiet(kSettled);
}

}  // namespace exprasm::e2e
