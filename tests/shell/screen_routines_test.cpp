// The input box as it stands on the screen, cell by cell, and the screen routines it is
// drawn with.
#include "shell/screen_routines.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell/line_editor.hpp"
#include "shell_fixture.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm::testing {
namespace {

// The colours of a cell as one letter: '.' light grey on black (the screen and the field),
// 'B' black on light grey (the box), 'S' dark grey on black (the shadow).
char ColourLetter(const Cell& cell) {
  // Foreground 7 on background 0 is also the blank screen around the box, so a '.' inside the box
  // in a colour picture marks the field, and one outside it marks untouched cells.
  if (cell.Foreground == 7 && cell.Background == 0) return '.';
  if (cell.Foreground == 0 && cell.Background == 7) return 'B';
  if (cell.Foreground == 8 && cell.Background == 0) return 'S';
  // No expected colour picture contains '?', so a cell in any other colour pair fails the row
  // comparison and shows up there as a question mark.
  return '?';
}

// Rows and columns count from 1, as on the console, and the result has one letter per cell. A row
// can therefore be compared as a single string with a line of a colour picture.
std::string ColourRow(const MemoryConsole& screen, int row) {
  std::string letters;
  for (int column = 1; column <= screen.ScreenWidth(); ++column)
    letters.push_back(ColourLetter(screen.At(row, column)));
  return letters;
}

// Compares the whole screen with two pictures, one of characters and one of colours, each with one
// string per screen row from the top. Both are needed: a blank cell of the box, the field and the
// shadow has the same character and differs only in colour.
void ExpectScreen(const MemoryConsole& screen, const std::vector<std::string>& characters,
                  const std::vector<std::string>& colours) {
  // The size checks come first because the loop indexes both vectors by screen row. A picture with
  // too few rows ends this helper here instead of being read past its end.
  ASSERT_EQ(characters.size(), static_cast<std::size_t>(screen.ScreenHeight()));
  ASSERT_EQ(colours.size(), static_cast<std::size_t>(screen.ScreenHeight()));
  for (int row = 1; row <= screen.ScreenHeight(); ++row) {
    // The character picture is written in UTF-8 and has to pass through FromPicture, which makes
    // one byte per cell to match RowText. The colour letters are plain ASCII and are compared
    // directly.
    EXPECT_EQ(screen.RowText(row), FromPicture(characters[row - 1])) << "row " << row;
    EXPECT_EQ(ColourRow(screen, row), colours[row - 1]) << "row " << row;
  }
}

using InputScreenTest = ShellTest;

// The screen is checked after the editor has returned, the cursor only through the recorded wait,
// since the editor hides it on return. Esc as the sole key means that nothing was typed over the
// first drawing.
TEST_F(InputScreenTest, FirstPromptShowsBoxShadowPromptAndBlankField) {
  state.InputTemplate.assign(64, ' ');
  ScriptKeys("<esc>");
  ReadExpressionLine(state, devices, state.InputTemplate);

  // On 80 columns the 60 wide box covers columns 11 to 70 and rows 5 to 10. Its shadow fills
  // column 71 from row 6 down and columns 12 to 71 of row 11. The field in row 8 is blank like the
  // box around it, so its extent, columns 14 to 67, shows only in the colour picture.
  ExpectScreen(
      screen,
      {
          "                                                                                ",  // 1
          "                                                                                ",  // 2
          "                                                                                ",  // 3
          "                                                                                ",  // 4
          "          ╔══════════════════════════════════════════════════════════╗          ",  // 5
          "          ║                      Enter Expression                    ║          ",  // 6
          "          ║                                                          ║          ",  // 7
          "          ║                                                          ║          ",  // 8
          "          ║                                                          ║          ",  // 9
          "          ╚══════════════════════════════════════════════════════════╝          ",  // 10
          "                                                                                ",  // 11
          "                                                                                ",  // 12
          "                                                                                ",  // 13
          "                                                                                ",  // 14
          "                                                                                ",  // 15
          "                                                                                ",  // 16
          "                                                                                ",  // 17
          "                                                                                ",  // 18
          "                                                                                ",  // 19
          "                                                                                ",  // 20
          "                                                                                ",  // 21
          "                                                                                ",  // 22
          "                                                                                ",  // 23
          "                                                                                ",  // 24
          "                                                                                ",  // 25
      },
      {
          "................................................................................",  // 1
          "................................................................................",  // 2
          "................................................................................",  // 3
          "................................................................................",  // 4
          "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB..........",  // 5
          "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS.........",  // 6
          "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS.........",  // 7
          "..........BBB......................................................BBBS.........",  // 8
          "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS.........",  // 9
          "..........BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBS.........",  // 10
          "...........SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS.........",  // 11
          "................................................................................",  // 12
          "................................................................................",  // 13
          "................................................................................",  // 14
          "................................................................................",  // 15
          "................................................................................",  // 16
          "................................................................................",  // 17
          "................................................................................",  // 18
          "................................................................................",  // 19
          "................................................................................",  // 20
          "................................................................................",  // 21
          "................................................................................",  // 22
          "................................................................................",  // 23
          "................................................................................",  // 24
          "................................................................................",  // 25
      });
  ASSERT_EQ(keys.Views.size(), 1u);
  EXPECT_EQ(keys.Views[0].CursorRow, 8);
  EXPECT_EQ(keys.Views[0].CursorColumn, 15);
  EXPECT_TRUE(keys.Views[0].CursorVisible);
  EXPECT_EQ(keys.Views[0].ShapeStart, 12);
  EXPECT_EQ(keys.Views[0].ShapeEnd, 14);
}

// On a wider screen the box is centred and the field keeps its place inside it.
TEST_F(InputScreenTest, FieldStaysInsideTheBoxOnAWiderScreen) {
  // This console and keyboard replace those of the fixture. The keyboard must be built on the same
  // console that the editor draws on, because its views are taken from there.
  MemoryConsole wide(100, 25);
  WatchedKeyboard wideKeys(wide);
  ShellDevices wideDevices{wide, wideKeys, output, clipboard};
  state.InputTemplate = "a%+b%";
  // The key goes straight to this keyboard, since ScriptKeys would queue it on the one of the
  // fixture.
  wideKeys.Script("\x1b");
  ReadExpressionLine(state, wideDevices, state.InputTemplate);

  // The 60 wide box starts in column 21 here, not 11, so everything inside moves right by 10: the
  // field from 14..67 to 24..77 and the cursor from 15 to 25. FieldRow is of no use in this test
  // because it is cut from the fixed columns 14 to 67.
  EXPECT_EQ(wide.RowText(8),
            FromPicture("                    ║   a%+b%                               "
                        "                   ║                    "));
  EXPECT_EQ(wide.At(8, 24).Foreground, 7);
  EXPECT_EQ(wide.At(8, 77).Background, 0);
  // Column 78 is the first box cell right of the field, and column 81 in row 11 lies in the shadow
  // below the box, which ends in column 80.
  EXPECT_EQ(wide.At(8, 78).Background, 7);
  EXPECT_EQ(wide.At(11, 81).Foreground, 8);
  ASSERT_EQ(wideKeys.Views.size(), 1u);
  EXPECT_EQ(wideKeys.Views[0].CursorColumn, 25);
}

// The numbers after the colours 0 and 7 are the shadow switch, top row, left column, inner rows
// and full width. The height leaves out the frame while the width includes it: 2 inner rows give
// rows 2 to 5, and width 6 gives columns 3 to 8.
TEST(DrawBoxTest, WithoutShadowOnlyTheFrameIsDrawn) {
  MemoryConsole screen(12, 6);
  DrawBox(screen, 0, 7, 0, 2, 3, 2, 6);
  ExpectScreen(screen,
               {
                   "            ",
                   "  ╔════╗    ",
                   "  ║    ║    ",
                   "  ║    ║    ",
                   "  ╚════╝    ",
                   "            ",
               },
               {
                   "............",
                   "..BBBBBB....",
                   "..BBBBBB....",
                   "..BBBBBB....",
                   "..BBBBBB....",
                   "............",
               });
}

// The box covers rows 1 to 4 and columns 2 to 7. Its shadow shows in column 8 from row 2 and in
// row 5 from column 3 to 8, so the cells right of the top row and below the left column keep the
// screen colours.
TEST(DrawBoxTest, ShadowIsOneRowLowerAndOneColumnRight) {
  MemoryConsole screen(12, 6);
  DrawBox(screen, 0, 7, 1, 1, 2, 2, 6);
  ExpectScreen(screen,
               {
                   " ╔════╗     ",
                   " ║    ║     ",
                   " ║    ║     ",
                   " ╚════╝     ",
                   "            ",
                   "            ",
               },
               {
                   ".BBBBBB.....",
                   ".BBBBBBS....",
                   ".BBBBBBS....",
                   ".BBBBBBS....",
                   "..SSSSSS....",
                   "............",
               });
}

// A box as wide as the screen: the shadow is cut at the right edge instead of overwriting
// the frame or wrapping onto the next row.
TEST(DrawBoxTest, ShadowIsCutAtTheRightEdge) {
  // The box fills all 8 columns, so the side shadow would fall in column 9, which does not exist.
  // What remains is the lower shadow in row 5, columns 2 to 8.
  MemoryConsole screen(8, 6);
  DrawBox(screen, 0, 7, 1, 1, 1, 2, 8);
  ExpectScreen(screen,
               {
                   "╔══════╗",
                   "║      ║",
                   "║      ║",
                   "╚══════╝",
                   "        ",
                   "        ",
               },
               {
                   "BBBBBBBB",
                   "BBBBBBBB",
                   "BBBBBBBB",
                   "BBBBBBBB",
                   ".SSSSSSS",
                   "........",
               });
}

// The column is half of the free width, rounded up, plus 1. Width 80 with length 17 leaves 63,
// half is 31.5, rounded to 32, which gives column 33. A text one longer than the screen leaves -1,
// where the half rounds up to 0 and the column stays 1.
TEST(CenterColumnTest, RoundsHalvesUp) {
  struct Case {
    int ScreenWidth;
    int Length;
    int Column;
  };
  const Case kCases[] = {
      {80, 60, 11}, {80, 17, 33}, {80, 61, 11}, {81, 60, 12},
      {80, 0, 41},  {80, 80, 1},  {80, 81, 1},  {100, 60, 21},
  };
  for (const Case& c : kCases) {
    MemoryConsole screen(c.ScreenWidth, 25);
    EXPECT_EQ(CenterColumn(screen, c.Length), c.Column)
        << "width " << c.ScreenWidth << ", length " << c.Length;
  }
}

// The arguments before the text are foreground, background, row and column. The colours stay set
// after the call, so later printing inherits them unless it sets its own, and the cursor rests
// just behind the text: "ab" from column 5 leaves it in column 7.
TEST(PrintRoutinesTest, PrintAtColoredLeavesColoursSetAndCursorHidden) {
  MemoryConsole screen(20, 3);
  PrintAtColored(screen, 8, 0, 2, 5, "ab");
  EXPECT_EQ(screen.RowText(2), "    ab              ");
  EXPECT_EQ(screen.At(2, 5).Foreground, 8);
  EXPECT_EQ(screen.Foreground(), 8);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_FALSE(screen.CursorVisible());
  EXPECT_EQ(screen.CursorColumn(), 7);

  // PrintCentered takes no colours and uses the current ones, hence this call before it. Three
  // characters on 20 columns leave 17, half is 8.5, rounded to 9, so the text starts in column 10.
  screen.SetColors(0, 7);
  PrintCentered(screen, 3, "xyz");
  EXPECT_EQ(screen.RowText(3), "         xyz        ");
  EXPECT_EQ(screen.At(3, 10).Background, 7);
}

}  // namespace
}  // namespace exprasm::testing
