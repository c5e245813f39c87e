// The line editor's keys, as tables of key sequences with the text they leave, the field
// and the cursor the user sees at the next wait, and the key that ended the edit.
#include "shell/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.hpp"

namespace exprasm::testing {
namespace {

// Row 8 from the left mark to the end of the field: the blank of the mark, then the window
// filled with blanks up to 53 characters.
std::string Field(std::string_view window) {
  std::string row = " ";
  row.append(window);
  row.resize(54, ' ');
  return row;
}

// 62 distinct characters, for the lines longer than the field.
const std::string kLong = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct EditCase {
  const char* Name;
  std::string Offered;  // the buffer handed to the editor
  std::string Script;   // every key, the one that ends the edit included
  std::string Text;     // what the editor returns
  int LastKey;
  std::string FieldRow;  // row 8, columns 14..67, while waiting for the ending key
  int CursorColumn;      // on row 8, while waiting for the ending key
  int ShapeStart;        // 12 (insert, scan lines 12..14) or 0 (overwrite, 0..7)
};

std::ostream& operator<<(std::ostream& out, const EditCase& c) {
  return out << c.Name;
}

const EditCase kEditCases[] = {
    // The first key: a character or Del replaces the offered line, any other key keeps it.
    {"EnterFirstReturnsTheBlanks", std::string(64, ' '), "<enter>", std::string(64, ' '), 13,
     Field(""), 15, 12},
    {"CharacterFirstReplacesBlanks", std::string(64, ' '), "a%<enter>", "a%", 13, Field("a%"), 17,
     12},
    {"CharacterFirstReplacesLine", "a%+b%", "x<enter>", "x", 13, Field("x"), 16, 12},
    {"HighCharacterFirstReplacesLine", "a%+b%", "\x84<enter>", "\x84", 13, Field("\x84"), 16, 12},
    {"DelFirstEmptiesLine", "a%+b%", "<del><enter>", "", 13, Field(""), 15, 12},
    {"BackspaceFirstAtStartKeepsLine", "a%+b%", "<bs><enter>", "a%+b%", 13, Field("a%+b%"), 15, 12},
    {"EnterFirstKeepsLine", "a%+b%", "<enter>", "a%+b%", 13, Field("a%+b%"), 15, 12},
    {"EndFirstKeepsLine", "a%+b%", "<end>*2%<enter>", "a%+b%*2%", 13, Field("a%+b%*2%"), 23, 12},
    {"RightFirstKeepsLine", "a%+b%", "<right>x<enter>", "ax%+b%", 13, Field("ax%+b%"), 17, 12},
    {"LeftFirstKeepsLine", "a%+b%", "<left>x<enter>", "xa%+b%", 13, Field("xa%+b%"), 16, 12},
    {"HomeFirstKeepsLine", "a%+b%", "<home>-<enter>", "-a%+b%", 13, Field("-a%+b%"), 16, 12},
    {"InsFirstKeepsLine", "a%+b%", "<ins>c<enter>", "c%+b%", 13, Field("c%+b%"), 16, 0},
    {"TabFirstKeepsLine", "a%+b%", "<tab>x<enter>", "xa%+b%", 13, Field("xa%+b%"), 16, 12},
    {"UpFirstKeepsLine", "a%+b%", "<up>x<enter>", "xa%+b%", 13, Field("xa%+b%"), 16, 12},
    // Editing.
    {"Typing", "", "a%+b%<enter>", "a%+b%", 13, Field("a%+b%"), 20, 12},
    {"LessThanIsTyped", "", "a%<lt>b%<enter>", "a%<b%", 13, Field("a%<b%"), 20, 12},
    {"InsertInTheMiddle", "", "a%b%<left><left>+<enter>", "a%+b%", 13, Field("a%+b%"), 18, 12},
    {"BackspaceAtTheEnd", "", "abc<bs><enter>", "ab", 13, Field("ab"), 17, 12},
    {"BackspaceInTheMiddle", "", "abcd<left><left><bs><enter>", "acd", 13, Field("acd"), 16, 12},
    {"BackspaceAtTheStartDoesNothing", "", "ab<home><bs><enter>", "ab", 13, Field("ab"), 15, 12},
    {"DelAtTheCursor", "", "abcd<home><del><enter>", "bcd", 13, Field("bcd"), 15, 12},
    {"DelBehindTheEndDoesNothing", "", "abc<del><enter>", "abc", 13, Field("abc"), 18, 12},
    {"LeftStopsAtTheStart", "", "ab<left><left><left>x<enter>", "xab", 13, Field("xab"), 16, 12},
    {"RightStopsAtTheEnd", "", "ab<left><right><right>x<enter>", "abx", 13, Field("abx"), 18, 12},
    {"HomeAndEnd", "", "abc<home><end>x<enter>", "abcx", 13, Field("abcx"), 19, 12},
    // Ins switches to overwrite and back; the cursor shape follows at once.
    {"InsOverwrites", "", "abcd<home><ins>xy<enter>", "xycd", 13, Field("xycd"), 17, 0},
    {"InsShapeChangesAtOnce", "", "ab<ins><enter>", "ab", 13, Field("ab"), 17, 0},
    {"InsTwiceInsertsAgain", "", "ab<home><ins><ins>x<enter>", "xab", 13, Field("xab"), 16, 12},
    {"OverwriteAtTheEndAppends", "", "ab<ins>cd<enter>", "abcd", 13, Field("abcd"), 19, 0},
    // Keys that do nothing.
    {"KeysThatDoNothing", "", "ab<tab><c-a><c-j><f1><f10><pgup><pgdn><up><down><a-q>c<enter>",
     "abc", 13, Field("abc"), 18, 12},
    // The keys that end the edit.
    {"EscReturnsTheEmptyText", "a%+b%", "<end>*c%<esc>", "", 27, Field("a%+b%*c%"), 23, 12},
    {"CtrlF10EndsLikeEnter", "", "a%<c-f10>", "a%", -103, Field("a%"), 17, 12},
    {"AltF10EndsLikeEnter", "", "a%<a-f10>", "a%", -113, Field("a%"), 17, 12},
    // A line longer than the field: past the right edge the window follows the cursor, which
    // stands just right of the field, in column 68.
    {"CursorPos54ShowsCharacters1To53", "", kLong.substr(0, 53) + "<enter>", kLong.substr(0, 53),
     13, Field(kLong.substr(0, 53)), 68, 12},
    {"CursorPos60ShowsCharacters7To59", "", kLong.substr(0, 59) + "<enter>", kLong.substr(0, 59),
     13, Field("GHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456"), 68, 12},
    {"LeftOnALongLineMovesTheWindow", "", kLong.substr(0, 59) + "<left><enter>",
     kLong.substr(0, 59), 13, Field("FGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345"), 68,
     12},
    {"EndOnALongOfferedLine", kLong, "<end><enter>", kLong, 13,
     Field("JKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), 68, 12},
    {"BackspaceOnALongLine", kLong, "<end><bs><enter>", kLong.substr(0, 61), 13,
     Field("IJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz012345678"), 68, 12},
    // Left of the window, the window moves back to the cursor.
    {"HomeMovesTheWindowBack", kLong, "<end><home><enter>", kLong, 13,
     Field("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0"), 15, 12},
    {"HomeThenRightOnALongLine", kLong, "<end><home><right><enter>", kLong, 13,
     Field("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0"), 16, 12},
    {"TypedLongLineThenHome", "", kLong.substr(0, 59) + "<home>x<enter>", "x" + kLong.substr(0, 59),
     13, Field("xABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 16, 12},
};

class EditorKeysTest : public ShellTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditorKeysTest, LeavesTextFieldAndCursor) {
  const EditCase& c = GetParam();
  std::string buffer = c.Offered;
  ScriptKeys(c.Script);

  const std::string text = ReadExpressionLine(state, devices, buffer);

  EXPECT_EQ(text, c.Text);
  EXPECT_EQ(buffer, c.Text);
  EXPECT_EQ(state.LastKey, c.LastKey);
  ASSERT_EQ(keys.Views.size(), Keys(c.Script).size());
  const WaitView& last = keys.Views.back();
  EXPECT_EQ(last.FieldRow, c.FieldRow);
  EXPECT_EQ(last.CursorRow, 8);
  EXPECT_EQ(last.CursorColumn, c.CursorColumn);
  EXPECT_TRUE(last.CursorVisible);
  EXPECT_EQ(last.ShapeStart, c.ShapeStart);
  EXPECT_EQ(last.ShapeEnd, c.ShapeStart == 12 ? 14 : 7);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorKeysTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using EditorTest = ShellTest;

TEST_F(EditorTest, TypeAheadIsDiscarded) {
  keys.TypeAhead("x");
  keys.TypeAhead(Extended(83));
  std::string buffer = "a%";
  ScriptKeys("<enter>");
  EXPECT_EQ(ReadExpressionLine(state, devices, buffer), "a%");
  EXPECT_EQ(keys.ScriptLeft(), 0u);
}

TEST_F(EditorTest, EveryCallStartsInInsertMode) {
  std::string buffer;
  ScriptKeys("<ins><enter><enter>");
  ReadExpressionLine(state, devices, buffer);
  ReadExpressionLine(state, devices, buffer);
  ASSERT_EQ(keys.Views.size(), 3u);
  EXPECT_EQ(keys.Views[1].ShapeStart, 0);
  EXPECT_EQ(keys.Views[2].ShapeStart, 12);
  EXPECT_EQ(keys.Views[2].ShapeEnd, 14);
}

TEST_F(EditorTest, ReturnsWithCursorHiddenInFieldColours) {
  std::string buffer;
  ScriptKeys("a<enter>");
  ReadExpressionLine(state, devices, buffer);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(state.KeyText, "\r");
}

TEST_F(EditorTest, ExtendedKeyTextIsNulAndScanCode) {
  std::string buffer;
  ScriptKeys("<a-f10>");
  ReadExpressionLine(state, devices, buffer);
  EXPECT_EQ(state.KeyText, std::string("\0q", 2));
  EXPECT_EQ(state.LastKey, -113);
}

// Every wait shows what is drawn: the screen is flushed before the editor blocks.
TEST_F(EditorTest, ScreenIsFlushedBeforeEveryWait) {
  std::string buffer;
  ScriptKeys("ab<enter>");
  ReadExpressionLine(state, devices, buffer);
  ASSERT_EQ(keys.Views.size(), 3u);
  EXPECT_EQ(keys.Views[0].Flushes, 1);
  EXPECT_EQ(keys.Views[1].Flushes, 2);
  EXPECT_EQ(keys.Views[2].Flushes, 3);
}

}  // namespace
}  // namespace exprasm::testing

namespace exprasm::testing {
namespace {

// The keys of every case arriving at once, as a paste: the same text, the same ending key, one
// wait and one drawing, and at the end the field as the key-by-key edit showed it last.
TEST(PastedKeys, GiveWhatTheKeysGiveOneByOne) {
  for (const EditCase& c : kEditCases) {
    SCOPED_TRACE(c.Name);
    MemoryShell shell;
    auto& [screen, keys, output, clipboard, devices, state] = shell;
    std::string buffer = c.Offered;
    keys.ScriptPaste(Keys(c.Script));

    const std::string text = ReadExpressionLine(state, devices, buffer);

    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(state.LastKey, c.LastKey);
    EXPECT_EQ(keys.Views.size(), 1u);
    EXPECT_EQ(Columns(screen, 8, 14, 67), c.FieldRow);
    EXPECT_EQ(screen.CursorColumn(), c.CursorColumn);
    EXPECT_EQ(screen.CursorStartLine(), c.ShapeStart);
    EXPECT_FALSE(screen.CursorVisible());
  }
}

// A new window size while editing: the screen becomes that of a fresh prompt at the new width
// with the same text, window and cursor, and the edit goes on.
TEST(ResizeWhileEditing, DrawsAFreshPromptAtTheNewWidth) {
  const std::string typed = kLong + "<left><left>";
  for (int width : {100, 64, 80}) {
    SCOPED_TRACE(width);
    MemoryConsole resized{80, 25};
    WatchedKeyboard resizedKeys{resized};
    MemoryConsole fresh{width, 25};
    WatchedKeyboard freshKeys{fresh};
    MemoryOutput output;
    MemoryClipboard clipboard;
    for (std::string& key : Keys(typed)) {
      resizedKeys.Script(key);
      freshKeys.Script(key);
    }
    resizedKeys.ScriptResize([&resized, width] { resized.SetWidth(width); });
    resizedKeys.Script("z");
    resizedKeys.Script("\r");
    freshKeys.Script("\r");
    ShellDevices resizedDevices{resized, resizedKeys, output, clipboard};
    ShellDevices freshDevices{fresh, freshKeys, output, clipboard};
    ShellState state;
    std::string buffer;
    resized.ClearScreen();
    fresh.ClearScreen();
    ReadExpressionLine(state, freshDevices, buffer);
    EXPECT_EQ(ReadExpressionLine(state, resizedDevices, buffer),
              kLong.substr(0, 60) + "z" + kLong.substr(60));

    // The wait after the resize shows what the fresh prompt showed at its last wait.
    const std::size_t afterResize = Keys(typed).size() + 1;
    ASSERT_GT(resizedKeys.Views.size(), afterResize);
    const WaitView& shown = resizedKeys.Views[afterResize];
    const WaitView& expected = freshKeys.Views.back();
    EXPECT_EQ(shown.Rows, expected.Rows);
    EXPECT_EQ(shown.CursorRow, expected.CursorRow);
    EXPECT_EQ(shown.CursorColumn, expected.CursorColumn);
    EXPECT_TRUE(shown.CursorVisible);
  }
}

}  // namespace
}  // namespace exprasm::testing
