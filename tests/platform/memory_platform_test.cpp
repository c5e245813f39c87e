// The in-memory stand-ins: the console wraps, scrolls and clamps like the PC console,
// the keyboard separates type-ahead from scripted keys, the recorders fail on demand.
#include "tests/support/memory_platform.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime_failure.hpp"

namespace exprasm {
namespace {

// One console operation of a scenario.
struct Step {
  // The kind decides which of the other members count: Row and Column for kLocate, Text for
  // kPrint, none for kNewLine.
  enum Kind { kLocate, kPrint, kNewLine } What;
  int Row = 0, Column = 0;
  std::string Text;
};

// Row and column are passed on unchecked, so a scenario can aim outside the screen to test the
// clamping.
Step LocateAt(int row, int column) {
  return {Step::kLocate, row, column, ""};
}
Step PrintText(std::string text) {
  return {Step::kPrint, 0, 0, std::move(text)};
}
Step LineBreak() {
  return {Step::kNewLine, 0, 0, ""};
}

// The expected rows are padded with blanks to the full width of five, and the cursor position
// counts from 1.
struct ScreenCase {
  const char* Name;
  std::vector<Step> Steps;
  std::vector<std::string> Rows;  // the whole 5x3 screen afterwards
  int CursorRow, CursorColumn;
};

// Keeps the raw bytes of the steps, among them NUL and ESC, out of GoogleTest's messages.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.Name;
}

// Filling the last cell of a row moves the cursor on at once, without waiting for another
// character. So "33333" on the bottom row already scrolls "11111" away, and "44" lands on the
// fresh row, leaving the cursor at 3,3. Likewise the 'q' sent to 9,99 is clamped to 3,5, scrolls,
// and ends up in row 2. Strings with a NUL inside give their length, or they would be cut short.
const ScreenCase kScreenCases[] = {
    {"PrintAdvances", {PrintText("ab")}, {"ab   ", "     ", "     "}, 1, 3},
    {"LastColumnMovesToNextRowAtOnce", {PrintText("abcde")}, {"abcde", "     ", "     "}, 2, 1},
    {"WrapContinuesOnNextRow", {PrintText("abcdefg")}, {"abcde", "fg   ", "     "}, 2, 3},
    {"LastCellOfScreenScrolls",
     {LocateAt(3, 5), PrintText("x")},
     {"     ", "    x", "     "},
     3,
     1},
    {"WrapOnLastRowScrolls",
     {PrintText("11111"), PrintText("22222"), PrintText("33333"), PrintText("44")},
     {"22222", "33333", "44   "},
     3,
     3},
    {"NewLineGoesToColumnOne", {PrintText("ab"), LineBreak()}, {"ab   ", "     ", "     "}, 2, 1},
    {"NewLineOnLastRowScrolls",
     {PrintText("top"), LocateAt(3, 2), PrintText("z"), LineBreak()},
     {"     ", " z   ", "     "},
     3,
     1},
    {"LocateClampsToLastRowAndColumn",
     {LocateAt(9, 99), PrintText("q")},
     {"     ", "    q", "     "},
     3,
     1},
    {"LocateClampsToFirstRowAndColumn",
     {LocateAt(0, -4), PrintText("q")},
     {"q    ", "     ", "     "},
     1,
     2},
    {"ControlBytesAreCharacters",
     {PrintText(std::string("\r\n\0\x1b", 4))},
     {std::string("\r\n\0\x1b ", 5), "     ", "     "},
     1,
     5},
};

class MemoryConsoleScreen : public testing::TestWithParam<ScreenCase> {};

// Replays the steps on a fresh console, then compares the whole screen and the cursor, so stray
// writes elsewhere are noticed as well.
TEST_P(MemoryConsoleScreen, ShowsTheExpectedRows) {
  const ScreenCase& c = GetParam();
  // The constructor takes width before height, while Locate and At take the row first.
  MemoryConsole console(5, 3);
  for (const Step& step : c.Steps) {
    switch (step.What) {
      case Step::kLocate:
        console.Locate(step.Row, step.Column);
        break;
      case Step::kPrint:
        console.Print(step.Text);
        break;
      case Step::kNewLine:
        console.NewLine();
        break;
    }
  }
  std::vector<std::string> rows;
  // Rows count from 1, and the limit matches the height given above.
  for (int row = 1; row <= 3; ++row)
    rows.push_back(console.RowText(row));
  EXPECT_EQ(rows, c.Rows);
  EXPECT_EQ(console.CursorRow(), c.CursorRow);
  EXPECT_EQ(console.CursorColumn(), c.CursorColumn);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryConsoleScreen, testing::ValuesIn(kScreenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// SetColors affects only what is printed after it: the first cell stays 0 on 7 when the colours
// change for the second.
TEST(MemoryConsole, CellsKeepTheColoursTheyWerePrintedIn) {
  MemoryConsole console(4, 2);
  console.SetColors(0, 7);
  console.Print("a");
  console.SetColors(8, 0);
  console.Print("b");
  EXPECT_EQ(console.At(1, 1).Char, 'a');
  EXPECT_EQ(console.At(1, 1).Foreground, 0);
  EXPECT_EQ(console.At(1, 1).Background, 7);
  EXPECT_EQ(console.At(1, 2).Foreground, 8);
  EXPECT_EQ(console.At(1, 2).Background, 0);
  EXPECT_EQ(console.At(1, 3).Foreground, 7);  // never printed: the initial colours
}

// Changing the colours repaints nothing by itself; they reach a cell by printing, clearing or
// scrolling.
TEST(MemoryConsole, ClearAndScrollBlankInTheCurrentColours) {
  MemoryConsole console(3, 2);
  // Six characters fill the 3x2 screen, and the last one already scrolls it, so there is old text
  // for ClearScreen to remove.
  console.Print("abcdef");
  console.SetColors(7, 1);
  console.ClearScreen();
  EXPECT_EQ(console.RowText(1), "   ");
  // The bottom right cell shows that the clearing covers the whole screen.
  EXPECT_EQ(console.At(2, 3).Background, 1);
  EXPECT_EQ(console.CursorRow(), 1);
  EXPECT_EQ(console.CursorColumn(), 1);

  console.SetColors(7, 4);
  console.Locate(2, 1);
  console.Print("xyz");  // wraps on the last row: the new last row is blank in colour 4
  EXPECT_EQ(console.RowText(1), "xyz");
  // Row 1 had background 1 after the clearing, so a 4 here shows that scrolling carries the
  // colours along with the characters.
  EXPECT_EQ(console.At(1, 1).Background, 4);
  EXPECT_EQ(console.RowText(2), "   ");
  EXPECT_EQ(console.At(2, 1).Background, 4);
}

TEST(MemoryConsole, RecordsCursorStateAndFlushes) {
  MemoryConsole console;
  // Without arguments the console has the 80 by 25 size of the PC text screen.
  EXPECT_EQ(console.ScreenWidth(), 80);
  EXPECT_EQ(console.ScreenHeight(), 25);
  console.ShowCursor(false);
  console.SetCursorShape(12, 14);
  console.Flush();
  console.Flush();
  EXPECT_FALSE(console.CursorVisible());
  EXPECT_EQ(console.CursorStartLine(), 12);
  EXPECT_EQ(console.CursorEndLine(), 14);
  // Each call counts, even the second one with nothing printed in between.
  EXPECT_EQ(console.FlushCount(), 2);
}

// Two sources feed the keyboard: type-ahead, which PollKey sees and DiscardPending drops, and the
// script, which only ReadKey reached here.
TEST(MemoryKeyboard, PendingKeysComeFirstAndAreDiscardable) {
  MemoryKeyboard keyboard;
  keyboard.TypeAhead("a");
  // The length is needed because this extended key begins with NUL.
  keyboard.TypeAhead(std::string("\0H", 2));
  keyboard.Script("b");
  std::string key;
  ASSERT_TRUE(keyboard.PollKey(key));
  EXPECT_EQ(key, "a");
  // Drops the key "\0H" that is still waiting, while the scripted "b" must survive.
  keyboard.DiscardPending();
  EXPECT_FALSE(keyboard.PollKey(key));  // the scripted key has not arrived yet
  keyboard.ReadKey(key);
  EXPECT_EQ(key, "b");
  EXPECT_EQ(keyboard.DiscardCount(), 1);
  EXPECT_EQ(keyboard.ScriptLeft(), 0u);
  // Reading past the script throws, so a test that asks for too many keys ends instead of waiting
  // for input.
  EXPECT_THROW(keyboard.ReadKey(key), KeyScriptExhausted);
}

TEST(MemoryOutput, CollectsBytesOrFailsWithTheGivenCode) {
  MemoryOutput output;
  output.Write(std::string("\r\nab\0", 5));
  output.Flush();
  EXPECT_EQ(output.Bytes, std::string("\r\nab\0", 5));
  // From here each Write throws a RuntimeFailure with this code.
  output.FailCode = kDiskFull;
  try {
    output.Write("x");
    // Reached only if Write did not throw; without it a write that succeeds would go unnoticed at
    // this point.
    FAIL() << "the write did not fail";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code(), kDiskFull);
  }
  // The failed write must leave the bytes collected earlier as they were, with no "x" added.
  EXPECT_EQ(output.Bytes, std::string("\r\nab\0", 5));
}

TEST(MemoryClipboard, RecordsCallsAndFailsTheChosenOne) {
  MemoryClipboard clipboard;
  // Calls count from 1 across all four functions, so the third one, SetData, answers 0 and the
  // Close after it succeeds again.
  clipboard.FailCallNumber = 3;
  EXPECT_EQ(clipboard.Open(), 1);
  EXPECT_EQ(clipboard.Empty(), 1);
  EXPECT_EQ(clipboard.SetData(kClipboardOemText, std::string("ab\0", 3), 3), 0);
  EXPECT_EQ(clipboard.Close(), 1);
  // The failed call is recorded in its place, and its format, data and size are kept too, so a
  // test can check what was handed over even when the clipboard refused it.
  EXPECT_EQ(clipboard.Calls, (std::vector<int>{0x1701, 0x1702, 0x1703, 0x1708}));
  EXPECT_EQ(clipboard.Format, 7);
  EXPECT_EQ(clipboard.Data, std::string("ab\0", 3));
  EXPECT_EQ(clipboard.Size, 3u);
}

}  // namespace
}  // namespace exprasm
