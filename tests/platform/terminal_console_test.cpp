// The bytes the terminal console sends for its operations, rendered into a string with
// a fixed screen size: positions, colours, wrap and scroll, cursor, and the way out.
#include "platform/terminal_console.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace exprasm {
namespace {

// A console on a screen of the given size whose flushes are recorded.
struct Screen {
  explicit Screen(int width, int height, GlyphEncoding encoding = GlyphEncoding::kUtf8)
      : Size{width, height},
        Console(
            encoding, [this] { return Size; },
            [this](std::string_view bytes) { Writes.emplace_back(bytes); }) {}
  std::string Bytes() const {
    std::string all;
    for (const std::string& write : Writes)
      all += write;
    return all;
  }
  ScreenSize Size;
  std::vector<std::string> Writes;
  TerminalConsole Console;
};

struct OutputCase {
  const char* Name;
  std::function<void(TerminalConsole&)> Operations;
  std::string Bytes;  // on a 10x3 screen, after a final Flush
};

void PrintTo(const OutputCase& c, std::ostream* os) {
  *os << c.Name;
}

const OutputCase kOutputCases[] = {
    {"ClearThenPrint",
     [](TerminalConsole& c) {
       c.ClearScreen();
       c.Print("ab");
     },
     "\x1b[37;40m\x1b[H\x1b[2J\x1b[1;1Hab"},
    {"PrintAtPosition",
     [](TerminalConsole& c) {
       c.Locate(2, 4);
       c.Print("xy");
     },
     "\x1b[37;40m\x1b[2;4Hxy"},
    {"LastColumnBreaksTheLineAtOnce",
     [](TerminalConsole& c) {
       c.Locate(2, 9);
       c.Print("abc");
     },
     "\x1b[37;40m\x1b[2;9Hab\r\nc"},
    {"PrintEndingInLastColumnMovesOn",
     [](TerminalConsole& c) {
       c.Locate(1, 10);
       c.Print("z");
       c.Print("w");
     },
     "\x1b[37;40m\x1b[1;10Hz\r\n\x1b[2;1Hw"},
    {"WrapOnLastRowScrolls",
     [](TerminalConsole& c) {
       c.Locate(3, 10);
       c.Print("xy");
     },
     "\x1b[37;40m\x1b[3;10Hx\r\ny"},
    {"NewLineMovesToNextRow",
     [](TerminalConsole& c) {
       c.Locate(1, 5);
       c.NewLine();
       c.Print("n");
     },
     "\x1b[37;40m\x1b[2;1Hn"},
    {"NewLineOnLastRowScrolls",
     [](TerminalConsole& c) {
       c.Locate(3, 5);
       c.NewLine();
       c.Print("n");
     },
     "\x1b[37;40m\x1b[3;5H\r\n\x1b[3;1Hn"},
    {"LocateClampsToTheScreen",
     [](TerminalConsole& c) {
       c.Locate(25, 80);
       c.Print("q");
     },
     "\x1b[37;40m\x1b[3;10Hq\r\n"},
    {"LocateClampsToRowAndColumnOne",
     [](TerminalConsole& c) {
       c.Locate(0, -3);
       c.Print("q");
     },
     "\x1b[37;40m\x1b[1;1Hq"},
    {"LocateAloneIsSentAtFlush", [](TerminalConsole& c) { c.Locate(2, 3); }, "\x1b[2;3H"},
    {"ColoursOfThePcPalette",
     [](TerminalConsole& c) {
       c.SetColors(0, 7);
       c.Print("a");
       c.SetColors(8, 0);
       c.Print("b");
       c.SetColors(1, 4);
       c.Print("c");
       c.SetColors(14, 9);
       c.Print("d");
       c.SetColors(14, 9);
       c.Print("e");
     },
     "\x1b[30;47m\x1b[1;1Ha\x1b[90;40m\x1b[1;2Hb\x1b[34;41m\x1b[1;3Hc\x1b[93;104m\x1b[1;4Hd"
     "\x1b[1;5He"},
    {"CursorVisibilityAndShape",
     [](TerminalConsole& c) {
       c.ShowCursor(false);
       c.ShowCursor(false);
       c.ShowCursor(true);
       c.SetCursorShape(12, 14);
       c.SetCursorShape(12, 14);
       c.SetCursorShape(0, 7);
     },
     "\x1b[?25l\x1b[?25h\x1b[4 q\x1b[2 q"},
    {"ControlBytesShowAsGlyphs",
     [](TerminalConsole& c) {
       c.Locate(1, 1);
       c.Print(std::string("\x1b\r\n\x07\0\x7f", 6));
     },
     "\x1b[37;40m\x1b[1;1H←♪◙• ⌂"},
    {"ControlStringPassesUnchanged",
     [](TerminalConsole& c) { c.WriteControl("\x1b]52;c;YQ==\x07"); }, "\x1b]52;c;YQ==\x07"},
};

class TerminalConsoleOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(TerminalConsoleOutput, SendsTheExpectedBytes) {
  Screen screen(10, 3);
  GetParam().Operations(screen.Console);
  screen.Console.Flush();
  EXPECT_EQ(screen.Bytes(), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalConsoleOutput, testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TerminalConsole, AsciiTerminalsGetTheNearestCharacters) {
  Screen screen(10, 3, GlyphEncoding::kAscii);
  screen.Console.Locate(1, 1);
  screen.Console.Print("\xC9\xCD\xBB\x84\x01");
  screen.Console.Flush();
  EXPECT_EQ(screen.Bytes(), "\x1b[37;40m\x1b[1;1H+-+ao");
}

TEST(TerminalConsole, EachFlushIsOneWriteAndNothingIsWrittenUntilThen) {
  Screen screen(10, 3);
  screen.Console.ClearScreen();
  screen.Console.Print("abc");
  screen.Console.ShowCursor(false);
  EXPECT_TRUE(screen.Writes.empty());
  screen.Console.Flush();
  EXPECT_EQ(screen.Writes.size(), 1u);
  screen.Console.Flush();  // nothing new: no write
  EXPECT_EQ(screen.Writes.size(), 1u);
}

TEST(TerminalConsole, FollowsTheTerminalsSize) {
  Screen screen(80, 25);
  EXPECT_EQ(screen.Console.ScreenWidth(), 80);
  screen.Console.Locate(20, 70);
  screen.Size = {40, 10};  // the window shrank
  EXPECT_EQ(screen.Console.ScreenWidth(), 40);
  EXPECT_EQ(screen.Console.ScreenHeight(), 10);
  screen.Console.Print("ab");
  screen.Console.Flush();
  EXPECT_EQ(screen.Bytes(), "\x1b[37;40m\x1b[10;40Ha\r\nb");
}

struct ExitCase {
  const char* Name;
  std::function<void(TerminalConsole&)> Operations;
  std::string Position;  // after the resets, on a 10x5 screen
};

const std::string kResets = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";

const ExitCase kExitCases[] = {
    {"NeverPlacedLeavesTheCursor", [](TerminalConsole&) {}, ""},
    {"NothingDrawnSinceClear", [](TerminalConsole& c) { c.ClearScreen(); }, "\x1b[1;1H"},
    {"BelowTheLowestRowDrawn",
     [](TerminalConsole& c) {
       c.ClearScreen();
       c.Locate(3, 2);
       c.Print("box");
       c.Locate(1, 1);
       c.Print("top");
     },
     "\x1b[4;1H"},
    {"DrawingBeforeTheClearDoesNotCount",
     [](TerminalConsole& c) {
       c.Locate(4, 1);
       c.Print("old");
       c.ClearScreen();
       c.Locate(2, 1);
       c.Print("new");
     },
     "\x1b[3;1H"},
    {"LastRowDrawnScrollsOneRow",
     [](TerminalConsole& c) {
       c.ClearScreen();
       c.Locate(5, 1);
       c.Print("end");
     },
     "\x1b[5;1H\r\n"},
    {"ScrollingMovesTheDrawingUp",
     [](TerminalConsole& c) {
       c.ClearScreen();
       c.Locate(4, 1);
       c.Print("x");
       c.Locate(5, 1);
       c.NewLine();
       c.NewLine();
     },
     "\x1b[3;1H"},
};

TEST(TerminalConsole, ExitSequencePutsTheCursorBelowTheDrawing) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.Name);
    Screen screen(10, 5);
    c.Operations(screen.Console);
    EXPECT_EQ(screen.Console.ExitSequence(), kResets + c.Position);
  }
}

TEST(TerminalConsole, StartSequenceTurnsTheTerminalsWrapOff) {
  EXPECT_EQ(TerminalConsole::StartSequence(), "\x1b[?7l");
}

}  // namespace
}  // namespace exprasm
