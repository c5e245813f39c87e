// The screen model of the terminal console: what a sequence of draws leaves in the grid,
// which bytes one update sends to a terminal of a given size, and the way out.
#include "platform/terminal_console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen_grid.hpp"
#include "platform/screen_renderer.hpp"

namespace exprasm {
namespace {

// ---- The grid -------------------------------------------------------------------------

struct GridCase {
  const char* Name;
  // Runs on a fresh 5 by 3 grid, whose cursor starts at row 1, column 1 with nothing drawn.
  std::function<void(ScreenGrid&)> Draws;
  std::vector<std::string> Rows;  // the 3 rows of a 5-column grid
  int CursorRow, CursorColumn;
  // The largest row that holds a drawing since the last clear, 0 if there is none. It moves up
  // with the rows when the grid scrolls.
  int LowestDrawnRow;
};

const GridCase kGridCases[] = {
    {"PrintAtTheCursor",
     [](ScreenGrid& g) {
       g.Locate(2, 2);
       g.Print("ab");
     },
     {"     ", " ab  ", "     "},
     2,
     4,
     2},
    {"LastColumnMovesToTheNextRowAtOnce",
     [](ScreenGrid& g) {
       // "xy" fills columns 4 and 5. The cursor goes to row 2, column 1 as soon as the last column
       // is filled, without waiting for another character, yet row 2 does not count as drawn.
       g.Locate(1, 4);
       g.Print("xy");
     },
     {"   xy", "     ", "     "},
     2,
     1,
     1},
    {"WrapOnTheLastRowScrolls",
     [](ScreenGrid& g) {
       // The "a" fills the bottom-right cell, and the wrap scrolls at once: "top" leaves the grid,
       // "a" ends in row 2, and "b" lands in the new row 3.
       g.Locate(1, 1);
       g.Print("top");
       g.Locate(3, 5);
       g.Print("ab");
     },
     {"     ", "    a", "b    "},
     3,
     2,
     3},
    {"LineBreakOnTheLastRowScrollsTheRowsUp",
     [](ScreenGrid& g) {
       g.Locate(3, 2);
       g.Print("msg");
       g.NewLine();
     },
     {"     ", " msg ", "     "},
     3,
     1,
     2},
    {"LineBreakInsideMovesDown",
     [](ScreenGrid& g) {
       // A line break also returns to column 1, so "n" stands in column 1 of row 2 and not in
       // column 3.
       g.Locate(1, 3);
       g.NewLine();
       g.Print("n");
     },
     {"     ", "n    ", "     "},
     2,
     2,
     2},
    {"ClearBlanksEverythingAndForgetsTheDrawing",
     [](ScreenGrid& g) {
       g.Locate(3, 1);
       g.Print("old");
       g.Clear();
     },
     {"     ", "     ", "     "},
     1,
     1,
     0},
    {"LocateIsClamped",
     [](ScreenGrid& g) {
       // Position 9, 9 becomes 3, 5. The "q" printed there wraps and scrolls, which is why it ends
       // in row 2. Position 0, -1 becomes 1, 1, and drawing "r" there leaves the lowest drawn row
       // at 2.
       g.Locate(9, 9);
       g.Print("q");
       g.Locate(0, -1);
       g.Print("r");
     },
     {"r    ", "    q", "     "},
     1,
     2,
     2},
    {"ControlBytesAreCharacters",
     [](ScreenGrid& g) { g.Print(std::string("\r\n\x1b", 3)); },
     {"\r\n\x1b  ", "     ", "     "},
     1,
     4,
     1},
    {"NarrowerAndBackKeepsEveryCell",
     [](ScreenGrid& g) {
       // After "abcd" the cursor is in column 5. Width 2 pulls it back to column 2, and widening
       // again brings back the cells but not the old cursor column.
       g.Locate(2, 1);
       g.Print("abcd");
       g.SetWidth(2);
       g.SetWidth(5);
     },
     {"     ", "abcd ", "     "},
     2,
     2,
     2},
    {"NarrowerWrapsAtItsWidthAndScrollsTheHiddenCellsWithTheRows",
     [](ScreenGrid& g) {
       // At width 3, "xy" replaces "bc" in columns 2 and 3 while the hidden "d" stays in column 4.
       // The line break on row 3 then scrolls the whole row, hidden cell included, so width 5
       // shows "axyd" in row 1.
       g.Locate(2, 1);
       g.Print("abcd");
       g.SetWidth(3);
       g.Locate(2, 2);
       g.Print("xy");
       g.Locate(3, 1);
       g.NewLine();
       g.SetWidth(5);
     },
     {"axyd ", "     ", "     "},
     3,
     1,
     1},
    {"ClearBlanksTheHiddenCellsToo",
     [](ScreenGrid& g) {
       // If the clear touched only the two visible columns, "cde" would come back at width 5.
       g.Print("abcde");
       g.SetWidth(2);
       g.Clear();
       g.SetWidth(5);
     },
     {"     ", "     ", "     "},
     1,
     1,
     0},
    {"WiderThanEverGetsBlanks",
     [](ScreenGrid& g) {
       // The fifth character has already wrapped the cursor to row 2, column 1, and neither change
       // of width takes it back to the end of row 1.
       g.Print("abcde");
       g.SetWidth(7);
       g.SetWidth(5);
     },
     {"abcde", "     ", "     "},
     2,
     1,
     1},
};

TEST(ScreenGrid, DrawsLeaveTheCellsAndTheCursor) {
  for (const GridCase& c : kGridCases) {
    SCOPED_TRACE(c.Name);
    ScreenGrid grid(5, 3);
    c.Draws(grid);
    // Grid rows count from 1, the expected strings from 0.
    for (int row = 1; row <= 3; ++row)
      EXPECT_EQ(grid.RowText(row), c.Rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
    EXPECT_EQ(grid.CursorRow(), c.CursorRow);
    EXPECT_EQ(grid.CursorColumn(), c.CursorColumn);
    EXPECT_EQ(grid.LowestDrawnRow(), c.LowestDrawnRow);
  }
}

TEST(ScreenGrid, CellsKeepTheirColoursAndScrollingBringsInTheCurrentOnes) {
  ScreenGrid grid(2, 2);
  grid.SetColors(0, 7);
  grid.Print("a");
  grid.SetColors(8, 0);
  grid.Print("b");
  EXPECT_EQ(grid.At(1, 1), (Cell{'a', 0, 7}));
  EXPECT_EQ(grid.At(1, 2), (Cell{'b', 8, 0}));
  // These colours are set after both letters are drawn, so only the row that the scroll brings in
  // may take them.
  grid.SetColors(1, 4);
  grid.Locate(2, 1);
  grid.NewLine();
  EXPECT_EQ(grid.At(2, 1), (Cell{' ', 1, 4}));
  // Row 1 now holds the former row 2, which was never printed on and so still has the starting
  // colours, 7 on 0.
  EXPECT_EQ(grid.At(1, 1), (Cell{' ', 7, 0}));
}

// ---- The renderer ---------------------------------------------------------------------

constexpr int kRows = 25;

// A grid of 25 rows rendered to a terminal; the first render (the whole screen) is done
// before the update whose bytes a case checks.
struct RenderCase {
  const char* Name;
  // The grid takes its width from here but always has 25 rows. On a terminal with fewer rows the
  // top grid rows are cut, so 22 rows show grid rows 4 to 25.
  ScreenSize Terminal;
  std::function<void(ScreenGrid&)> Before;
  std::function<void(ScreenGrid&)> Update;
  // The exact bytes of the second render, cursor movement included. An extra or missing sequence
  // fails the case even if the screen would look the same.
  std::string Bytes;
};

void Nothing(ScreenGrid&) {}

const RenderCase kRenderCases[] = {
    {"NothingChangedSendsNothing", {10, 25}, Nothing, Nothing, ""},
    {"OneRunOfChangedCells",
     {10, 25},
     Nothing,
     [](ScreenGrid& g) {
       // The cursor is put back to 1, 1 after the drawing, so the update must end with a move
       // there. The colours are reset before that move.
       g.Locate(2, 4);
       g.Print("xy");
       g.Locate(1, 1);
     },
     "\x1b[2;4H\x1b[37;40mxy\x1b[0m\x1b[1;1H"},
    {"TwoRunsTwoPositions",
     {10, 25},
     Nothing,
     [](ScreenGrid& g) {
       // The terminal's cursor already stands at 1, 1, so "a" needs no position. "b" needs one
       // because unchanged cells lie between, and after it the cursor is in column 6, where the
       // grid wants it, so no final move is sent.
       g.Locate(1, 1);
       g.Print("a");
       g.Locate(1, 5);
       g.Print("b");
       g.Locate(1, 6);
     },
     "\x1b[37;40ma\x1b[1;5Hb\x1b[0m"},
    {"SameTextAgainSendsNothing",
     {10, 25},
     [](ScreenGrid& g) {
       g.Locate(3, 1);
       g.Print("same");
     },
     [](ScreenGrid& g) {
       // Cells are compared by content, so printing the same text in the same colours changes
       // nothing, and the cursor ends where it was.
       g.Locate(3, 1);
       g.Print("same");
     },
     ""},
    {"ColoursOfThePcPaletteWhereTheyChange",
     {10, 25},
     Nothing,
     [](ScreenGrid& g) {
       // The PC palette has blue as bit 1 and red as bit 4, the terminal's the other way round. So
       // 14, bright red plus green, becomes 93, and background 9, bright blue, becomes 104.
       g.Locate(1, 1);
       g.SetColors(0, 7);
       g.Print("ab");
       g.SetColors(8, 0);
       g.Print("c");
       g.SetColors(14, 9);
       g.Print("d");
       g.Locate(1, 5);
     },
     "\x1b[30;47mab\x1b[90;40mc\x1b[93;104md\x1b[0m"},
    {"ControlBytesShowAsGlyphs",
     {10, 25},
     Nothing,
     [](ScreenGrid& g) {
       // Each byte takes one cell, however many UTF-8 bytes its glyph has, and NUL shows as a
       // blank. Six cells leave the cursor in column 7, so no move follows.
       g.Print(std::string("\x1b\r\n\x07\0\x7f", 6));
       g.Locate(1, 7);
     },
     "\x1b[37;40m←♪◙• ⌂\x1b[0m"},
    {"BlockOverwriteCursor",
     {10, 25},
     Nothing,
     [](ScreenGrid& g) { g.SetCursorShape(0, 7); },
     "\x1b[2 q"},
    // Hidden, the cursor has the user's own shape, which a kill of the program leaves.
    {"HiddenCursorHasTheUsersShape",
     {10, 25},
     [](ScreenGrid& g) { g.SetCursorShape(0, 7); },
     [](ScreenGrid& g) { g.ShowCursor(false); },
     "\x1b[?25l\x1b[0 q"},
    {"ShapedBeforeItShows",
     {10, 25},
     [](ScreenGrid& g) { g.ShowCursor(false); },
     [](ScreenGrid& g) {
       // The grid is told to show first and shape second, yet the shape is sent first: the order
       // of the bytes comes from the renderer, not from the calls.
       g.ShowCursor(true);
       g.SetCursorShape(12, 14);
     },
     "\x1b[4 q\x1b[?25h"},
    {"UnderlineInsertCursor",
     {10, 25},
     [](ScreenGrid& g) { g.SetCursorShape(0, 7); },
     [](ScreenGrid& g) { g.SetCursorShape(12, 14); },
     "\x1b[4 q"},
    {"ScrollRedrawsOnlyTheChangedRows",
     {10, 25},
     [](ScreenGrid& g) {
       g.Locate(25, 1);
       g.Print("last");
     },
     [](ScreenGrid& g) {
       // The scroll moves "last" to row 24. Row 25 gets only four blanks, because its other cells
       // were blank before.
       g.Locate(25, 1);
       g.NewLine();
     },
     "\x1b[24;1H\x1b[37;40mlast\x1b[25;1H    \x1b[0m\x1b[25;1H"},
    {"TallTerminalRowTwentyFiveStaysRowTwentyFive",
     {10, 32},
     [](ScreenGrid& g) { g.Locate(1, 1); },
     [](ScreenGrid& g) {
       g.Locate(25, 2);
       g.Print("m");
       g.NewLine();
     },
     "\x1b[24;2H\x1b[37;40mm\x1b[0m\x1b[25;1H"},
    {"LowTerminalShowsTheBottomRows",
     {10, 22},
     [](ScreenGrid& g) { g.Locate(1, 1); },
     [](ScreenGrid& g) {
       // With 22 rows the three top rows are cut: row 4 goes to terminal row 1, row 20 to 17 and
       // row 25 to 22, while "cut" in row 3 is not sent. The cursor was hidden on row 1 and now
       // stands on a visible row, so its shape and the show sequence follow.
       g.Locate(25, 2);
       g.Print("m");
       g.Locate(3, 1);
       g.Print("cut");
       g.Locate(4, 1);
       g.Print("top");
       g.Locate(20, 1);
       g.Print("z");
     },
     "\x1b[1;1H\x1b[37;40mtop\x1b[17;1Hz\x1b[22;2Hm\x1b[0m\x1b[17;2H\x1b[4 q\x1b[?25h"},
    {"CursorOnARowThatIsCutIsHidden",
     {10, 24},
     [](ScreenGrid& g) { g.Locate(10, 1); },
     [](ScreenGrid& g) { g.Locate(1, 1); },
     "\x1b[?25l\x1b[0 q"},
};

TEST(ScreenRenderer, OneUpdateSendsOnlyWhatChanged) {
  for (const RenderCase& c : kRenderCases) {
    SCOPED_TRACE(c.Name);
    ScreenGrid grid(c.Terminal.Width, kRows);
    ScreenRenderer renderer(GlyphEncoding::kUtf8);
    c.Before(grid);
    std::string first;
    // The first render paints the whole screen. Its bytes are set aside so that the second one
    // holds the update alone.
    renderer.Render(grid, c.Terminal, first);
    c.Update(grid);
    std::string update;
    renderer.Render(grid, c.Terminal, update);
    EXPECT_EQ(update, c.Bytes);
  }
}

TEST(ScreenRenderer, TheFirstRenderClearsInTheTerminalsColoursAndDrawsEveryCell) {
  ScreenGrid grid(3, kRows);
  grid.Print("ab");
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  std::string bytes;
  // Thirty terminal rows keep grid row 25 off the bottom row, so that every row is sent in the
  // plain way.
  renderer.Render(grid, {3, 30}, bytes);
  std::string expected = "\x1b[0m\x1b[H\x1b[2J\x1b[37;40mab ";
  for (int row = 2; row <= kRows; ++row)
    expected += "\x1b[" + std::to_string(row) + ";1H   ";
  // The terminal's colours again, the cursor's place, the PC's underline cursor (6..7), shown.
  expected += "\x1b[0m\x1b[1;3H\x1b[4 q\x1b[?25h";
  EXPECT_EQ(bytes, expected);
}

TEST(ScreenRenderer, AfterInvalidateEverythingIsSentAgain) {
  ScreenGrid grid(4, kRows);
  grid.SetCursorShape(12, 14);
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  std::string first;
  renderer.Render(grid, {4, 25}, first);
  renderer.Invalidate();
  std::string again;
  renderer.Render(grid, {4, 25}, again);
  EXPECT_TRUE(again.starts_with("\x1b[0m\x1b[H\x1b[2J")) << again;
  EXPECT_NE(again.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(again.find("\x1b[4 q"), std::string::npos);
  // Shape and visibility are repeated too, although the grid did not change them, because nothing
  // is assumed about the terminal after Invalidate.
  EXPECT_EQ(again, first);
}

// The terminal may show more than the grid knows (another program's text, lines that
// scrolled it): a clear of the grid erases it and sends every cell, the unchanged ones too.
TEST(ScreenRenderer, AClearOfTheGridErasesTheTerminalAndSendsEveryCell) {
  ScreenGrid grid(3, kRows);
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  std::string first;
  renderer.Render(grid, {3, 30}, first);
  grid.Clear();
  grid.Print("x");
  std::string cleared;
  renderer.Render(grid, {3, 30}, cleared);
  std::string expected = "\x1b[0m\x1b[H\x1b[2J\x1b[37;40mx  ";
  for (int row = 2; row <= kRows; ++row)
    expected += "\x1b[" + std::to_string(row) + ";1H   ";
  // Unlike after the first render, the cursor's shape and visibility are not sent: a clear of the
  // grid does not make the renderer forget them.
  expected += "\x1b[0m\x1b[1;2H";
  EXPECT_EQ(cleared, expected);
  std::string again;
  renderer.Render(grid, {3, 30}, again);
  EXPECT_EQ(again, "") << "nothing changed since";
}

// The terminal's wrap is left on, and a glyph written in its bottom-right cell would scroll a
// terminal that wraps at once: the last glyph goes into the column before and is moved on by
// ICH, and the glyph of the column before is written in front of it. (A narrower grid keeps
// its row beyond the width, so that its last column holds a glyph without a scroll.)
TEST(ScreenRenderer, TheBottomRightCellIsMovedIntoPlace) {
  ScreenGrid grid(5, kRows);
  grid.Locate(kRows, 1);
  grid.Print("abc");
  grid.SetWidth(3);
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  std::string bytes;
  renderer.Render(grid, {3, kRows}, bytes);
  // After "a", the "c" is written in column 2. The cursor returns to column 2, the insert pushes
  // "c" to column 3, and "b" fills the gap.
  const std::string bottomRow = "\x1b[25;1Hac\x1b[25;2H\x1b[@b";
  EXPECT_NE(bytes.find(bottomRow), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b[25;3H"), std::string::npos) << "nothing is written in the last cell";
  // On a taller terminal the last grid row is no bottom row: its cells go as they are.
  ScreenRenderer tall(GlyphEncoding::kUtf8);
  std::string tallBytes;
  tall.Render(grid, {3, kRows + 1}, tallBytes);
  EXPECT_NE(tallBytes.find("\x1b[25;1Habc"), std::string::npos) << tallBytes;
}

TEST(ScreenRenderer, ASmallTerminalGetsTheNoticeOnceAndTheScreenWhenLargeEnough) {
  ScreenGrid grid(80, kRows);
  grid.Print("box");
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  renderer.SetMinimumSize({62, 22});
  // Each size misses the minimum in one dimension only, 61 columns against 62 and 21 rows against
  // 22, so either one alone must bring up the notice.
  for (ScreenSize small : {ScreenSize{61, 25}, ScreenSize{80, 21}}) {
    SCOPED_TRACE(small.Width);
    std::string bytes;
    renderer.Render(grid, small, bytes);
    const std::string notice = renderer.Notice(small);
    const int column = (small.Width - static_cast<int>(notice.size())) / 2 + 1;
    EXPECT_EQ(bytes, "\x1b[0m\x1b[?25l\x1b[0 q\x1b[H\x1b[2J\x1b[" +
                         std::to_string(ScreenRenderer::NoticeRow(small)) + ";" +
                         std::to_string(column) + "H" + notice);
    EXPECT_NE(notice.find("62 x 22"), std::string::npos) << notice;
    std::string again;
    renderer.Render(grid, small, again);
    EXPECT_EQ(again, "") << "the notice stands";
  }
  std::string large;
  renderer.Render(grid, {80, 25}, large);
  // The notice has overwritten the terminal, so the whole grid is sent again although no cell of
  // it changed.
  EXPECT_TRUE(large.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[37;40mbox")) << large;
}

TEST(ScreenRenderer, TheNoticeFitsANarrowWindow) {
  ScreenRenderer renderer(GlyphEncoding::kUtf8);
  renderer.SetMinimumSize({62, 22});
  EXPECT_EQ(renderer.Notice({20, 10}), "62 x 22 needed");
  EXPECT_EQ(renderer.Notice({5, 10}), "62 x ");
  // On a window of one row the notice stands in the bottom row, so it gets one character less than
  // the width.
  EXPECT_EQ(renderer.Notice({5, 1}), "62 x") << "off the bottom-right cell";
  EXPECT_LE(renderer.Notice({61, 30}).size(), 61u);
}

TEST(ScreenRenderer, AsciiTerminalsGetTheNearestCharacters) {
  ScreenGrid grid(5, kRows);
  ScreenRenderer renderer(GlyphEncoding::kAscii);
  std::string first;
  renderer.Render(grid, {5, 25}, first);
  // Two corners and a line of a double box, then a letter with an umlaut and a face. Each becomes
  // exactly one ASCII character, which keeps the columns aligned.
  grid.Print("\xC9\xCD\xBB\x84\x01");
  grid.Locate(1, 1);
  std::string bytes;
  renderer.Render(grid, {5, 25}, bytes);
  EXPECT_EQ(bytes, "\x1b[37;40m+-+ao\x1b[0m\x1b[1;1H");
}

// ---- The console ----------------------------------------------------------------------

// A console on a terminal of the given size whose flushes are recorded.
struct Screen {
  explicit Screen(ScreenSize size)
      : Console(GlyphEncoding::kUtf8, size,
                [this](std::string_view bytes) { Writes.emplace_back(bytes); }) {}
  // Declared before Console so that it exists before the console that writes into it and outlives
  // it. The callback holds the address of this object, so a Screen must stay where it was made.
  std::vector<std::string> Writes;
  TerminalConsole Console;
};

TEST(TerminalConsole, EachFlushIsOneWriteAndNothingIsWrittenUntilThen) {
  Screen screen({10, 25});
  screen.Console.ClearScreen();
  screen.Console.Print("abc");
  screen.Console.ShowCursor(false);
  screen.Console.WriteControl("\x1b]52;c;YQ==\x07");
  EXPECT_TRUE(screen.Writes.empty());
  screen.Console.Flush();
  ASSERT_EQ(screen.Writes.size(), 1u);
  // Control bytes wait for the flush as well and go out after the screen update, in the same
  // write.
  EXPECT_TRUE(screen.Writes[0].ends_with("\x1b]52;c;YQ==\x07")) << screen.Writes[0];
  screen.Console.Flush();  // nothing new: no write
  EXPECT_EQ(screen.Writes.size(), 1u);
}

TEST(TerminalConsole, HasTwentyFiveRowsOfTheWindowsWidthAndTakesANewSize) {
  Screen screen({80, 40});
  EXPECT_EQ(screen.Console.ScreenWidth(), 80);
  EXPECT_EQ(screen.Console.ScreenHeight(), 25);
  screen.Console.Locate(3, 1);
  screen.Console.Print("kept");
  screen.Console.Flush();
  screen.Console.Resize({64, 22});
  EXPECT_EQ(screen.Console.ScreenWidth(), 64);
  EXPECT_EQ(screen.Console.Grid().RowText(3).substr(0, 4), "kept");
  screen.Console.Flush();
  ASSERT_EQ(screen.Writes.size(), 2u);
  EXPECT_TRUE(screen.Writes[1].starts_with("\x1b[0m\x1b[H\x1b[2J")) << "drawn afresh";
}

// A window too small shows the notice and leaves the screen as it is, so that it comes back
// whole; its width changes only once the window is large enough again.
TEST(TerminalConsole, KeepsItsWidthWhileTheWindowIsTooSmall) {
  Screen screen({80, 25});
  screen.Console.SetMinimumSize({62, 22});
  screen.Console.Resize({40, 15});
  EXPECT_TRUE(screen.Console.TooSmall());
  EXPECT_EQ(screen.Console.ScreenWidth(), 80);
  screen.Console.Flush();
  ASSERT_EQ(screen.Writes.size(), 1u);
  EXPECT_NE(screen.Writes[0].find("62 x 22"), std::string::npos) << screen.Writes[0];
  screen.Console.Resize({70, 24});
  EXPECT_FALSE(screen.Console.TooSmall());
  EXPECT_EQ(screen.Console.ScreenWidth(), 70);
}

struct ExitCase {
  const char* Name;
  ScreenSize Terminal;
  std::function<void(TerminalConsole&)> Operations;
  std::string Position;  // after the resets
};

// Expected at every exit, before any move: the colours reset, the user's own cursor shape, and the
// cursor shown.
const std::string kResets = "\x1b[0m\x1b[0 q\x1b[?25h";

const ExitCase kExitCases[] = {
    {"NeverRenderedLeavesTheCursor", {10, 25}, [](TerminalConsole&) {}, ""},
    {"NothingDrawnSinceClear", {10, 25}, [](TerminalConsole& c) { c.ClearScreen(); }, "\x1b[1;1H"},
    {"BelowTheLowestRowDrawn",
     {10, 25},
     [](TerminalConsole& c) {
       // The lowest row counts, not the last one drawn: "top" in row 1 comes later, but the cursor
       // still goes below row 3.
       c.ClearScreen();
       c.Locate(3, 2);
       c.Print("box");
       c.Locate(1, 1);
       c.Print("top");
     },
     "\x1b[4;1H"},
    {"DrawingBeforeTheClearDoesNotCount",
     {10, 25},
     [](TerminalConsole& c) {
       c.Locate(4, 1);
       c.Print("old");
       c.ClearScreen();
       c.Locate(2, 1);
       c.Print("new");
     },
     "\x1b[3;1H"},
    {"LastRowDrawnScrollsOneRow",
     {10, 25},
     [](TerminalConsole& c) {
       c.ClearScreen();
       // Row 25 is the terminal's last row, so no row is free below it. The cursor goes there and
       // a line break scrolls the terminal.
       c.Locate(25, 1);
       c.Print("end");
     },
     "\x1b[25;1H\r\n"},
    {"OnATallWindowTheRowBelowTwentyFive",
     {10, 30},
     [](TerminalConsole& c) {
       c.Locate(25, 1);
       c.Print("end");
     },
     "\x1b[26;1H"},
    {"OnALowWindowRowTwentyFiveIsTheBottomRow",
     {10, 22},
     [](TerminalConsole& c) {
       c.Locate(25, 1);
       c.Print("end");
     },
     "\x1b[22;1H\r\n"},
    {"OnALowWindowBelowTheRowThatShows",
     {10, 23},
     [](TerminalConsole& c) {
       // Two rows are cut on 23, so grid row 10 shows as terminal row 8 and the cursor goes to row
       // 9.
       c.Locate(10, 1);
       c.Print("box");
     },
     "\x1b[9;1H"},
    {"OnALowWindowADrawingThatIsCutLeavesTheTopRow",
     {10, 22},
     [](TerminalConsole& c) {
       c.Locate(3, 1);
       c.Print("cut");
     },
     "\x1b[1;1H"},
    {"ScrollingMovesTheDrawingUp",
     {10, 25},
     [](TerminalConsole& c) {
       // Two line breaks on row 25 scroll twice, taking "x" from row 24 to row 22, so the cursor
       // goes to row 23.
       c.ClearScreen();
       c.Locate(24, 1);
       c.Print("x");
       c.Locate(25, 1);
       c.NewLine();
       c.NewLine();
     },
     "\x1b[23;1H"},
};

TEST(TerminalConsole, ExitSequencePutsTheCursorBelowTheDrawing) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.Name);
    Screen screen(c.Terminal);
    c.Operations(screen.Console);
    // The case that expects no position must exit before anything is rendered, so it is not
    // flushed.
    if (c.Position != "") screen.Console.Flush();
    EXPECT_EQ(screen.Console.ExitSequence(), kResets + c.Position);
  }
}

}  // namespace
}  // namespace exprasm
