// The input box on a real terminal: how it is drawn, and what the editing keys do to the field
// and the cursor once they have gone through the terminal's byte sequences.
#include <gtest/gtest.h>

#include "input_box_screen.hpp"
#include "pty_session.hpp"

namespace exprasm::e2e {
namespace {

// Checks the first screen, the terminal mode, the cursor shapes and the effect of editing keys.
// Each test starts its own PtySession and calls WaitForEditor before anything else, since earlier
// keys would be lost. After typing, the tests wait for the expected state instead of reading the
// screen at once, because the program answers in its own time. The editing scenarios are rows of
// kEditCases, run one by one through EditingKeys.
TEST(InputBox, FirstScreenIsTheEmptyBoxWithAnUnderlineCursorInTheField) {
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();

  for (int row = 1; row <= PtySession::kRows; ++row) {
    std::string_view text;
    // Rows missing from kInputBox keep an empty `text`, so stray output outside the box fails too.
    for (const ExpectedRow& box : kInputBox) {
      if (box.row == row) text = box.text;
    }
    EXPECT_EQ(session.Row(row), text) << "row " << row << "\n" << session.Dump();
  }
  for (const ExpectedRow& box : kInputBox) {
    EXPECT_EQ(ColorPicture(session, box.row, box.colors), box.colors)
        << "colours of row " << box.row;
  }
  const Cursor cursor = session.GetCursor();
  EXPECT_EQ(cursor.row, 8);
  EXPECT_EQ(cursor.column, 15);
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.shape, CursorShape::kUnderline);
}

TEST(InputBox, TerminalIsInRawModeWhileTheEditorWaits) {
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  const termios now = session.CurrentTermios();
  // With these flags off, keys arrive at once and unechoed, and Ctrl-C comes as a byte, not a
  // signal.
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(now.c_iflag & (ICRNL | IXON), 0u);
  // Without this, a terminal that was raw from the start would pass the checks above with the
  // program doing nothing.
  ASSERT_NE(session.InitialTermios().c_lflag & ICANON, 0u)
      << "the test's terminal starts in line mode";
}

TEST(InputBox, InsSwitchesTheCursorToABlockAndBack) {
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  // Position is part of the condition, so Ins has to change the shape without moving the cursor.
  auto shapeIs = [&](CursorShape shape) {
    return session.WaitUntil([&] {
      const Cursor cursor = session.GetCursor();
      return cursor.visible && cursor.row == 8 && cursor.column == 15 && cursor.shape == shape;
    });
  };
  ASSERT_TRUE(shapeIs(CursorShape::kUnderline));

  session.Type("<ins>");
  EXPECT_TRUE(shapeIs(CursorShape::kBlock)) << "overwrite mode shows a block cursor";

  session.Type("<ins>");
  EXPECT_TRUE(shapeIs(CursorShape::kUnderline)) << "insert mode shows an underline cursor";
}

struct EditCase {
  const char* name;
  const char* keys;
  const char* field;  // the 53 columns of the field, without trailing blanks
  // Counted from 1 on the screen: 15 is the field's first column, 68 the one just behind its 53.
  int column;         // of the cursor
  CursorShape shape;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

// Sixty digits "1234567890..." cut to the length each case needs.
constexpr char k53Digits[] = "12345678901234567890123456789012345678901234567890123";
// Six digits more than the field holds: with the cursor behind the last one, the window starts at
// digit 7.
constexpr char k59Digits[] = "12345678901234567890123456789012345678901234567890123456789";
constexpr char kDigits7To59[] = "78901234567890123456789012345678901234567890123456789";

// The column is 15 plus the characters shown left of the cursor: "abc<left><left><del>" goes from
// offset 3 to 1 and deletes the b, giving "ac" and 16. Characters count, not bytes, so the four
// bytes of x\xC3\xA4% end at 18. Where keys should do nothing, a final c shows that they have all
// been handled.
const EditCase kEditCases[] = {
    {"Typing", "a%+b%", "a%+b%", 20, CursorShape::kUnderline},
    {"LeftAndDel", "abc<left><left><del>", "ac", 16, CursorShape::kUnderline},
    {"HomeThenInsert", "abc<home>x", "xabc", 16, CursorShape::kUnderline},
    {"HomeThenOverwrite", "abc<home><ins>x", "xbc", 16, CursorShape::kBlock},
    {"OverwriteAtTheEndAppends", "abc<ins>de", "abcde", 20, CursorShape::kBlock},
    {"Backspace", "abc<bs><bs>", "a", 16, CursorShape::kUnderline},
    // The first prompt offers 64 blanks: End shows where they end, unless the first key
    // replaced them.
    {"FirstPromptOffersSixtyFourBlanks", "<end>", "", 68, CursorShape::kUnderline},
    {"BackspaceFirstKeepsTheOfferedLine", "<bs><end>", "", 68, CursorShape::kUnderline},
    {"DelFirstEmptiesTheOfferedLine", "<del><end>", "", 15, CursorShape::kUnderline},
    {"CharacterFirstReplacesTheOfferedLine", "ab<end>", "ab", 17, CursorShape::kUnderline},
    {"HomeEndRight", "abc<home><right><end>d", "abcd", 19, CursorShape::kUnderline},
    {"RightStopsBehindTheEnd", "ab<right><right>c", "abc", 18, CursorShape::kUnderline},
    {"KeysThatDoNothing",
     "ab<tab><c-j><c-c><c-z><f1><f5><f10><s-f10><pgup><pgdn><up><down><a-x><a-1>c", "abc", 18,
     CursorShape::kUnderline},
    {"CodePage437Letter", "x\xC3\xA4%", "x\xC3\xA4%", 18, CursorShape::kUnderline},
    {"FiftyThreeCharactersFillTheField", k53Digits, k53Digits, 68, CursorShape::kUnderline},
    {"LongLineScrollsTheField", k59Digits, kDigits7To59, 68, CursorShape::kUnderline},
    {"HomeOnALongLineScrollsBack",
     "12345678901234567890123456789012345678901234567890123456789<home>", k53Digits, 15,
     CursorShape::kUnderline},
    // The "0" typed last shows that End went back to the end of the line.
    {"EndOnALongLineScrollsAgain",
     "12345678901234567890123456789012345678901234567890123456789<home><end>0",
     "89012345678901234567890123456789012345678901234567890", 68, CursorShape::kUnderline},
};

class EditingKeys : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingKeys, FieldAndCursorFollowTheKeys) {
  const EditCase& c = GetParam();
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type(c.keys);
  EXPECT_TRUE(WaitForField(session, c.field, c.column))
      << "expected field \"" << c.field << "\" with the cursor in column " << c.column << "\n"
      << session.Dump();
  // The wait does not cover the shape. Cases with <ins> type characters after it, so the field
  // matches only once Ins is handled; a case ending in <ins> could be read too early.
  EXPECT_EQ(session.GetCursor().shape, c.shape);
  EXPECT_EQ(session.Row(20), "") << "no key of these ends the edit";
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(InputBox, EditingKeys, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace exprasm::e2e
