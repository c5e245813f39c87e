// The screen in windows of other sizes than 80x25, resized while the program runs, too small
// for the box, given back while the program is stopped, and a large paste into the field.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "input_box_screen.hpp"
#include "pty_session.hpp"

namespace exprasm::e2e {
namespace {

using Clock = std::chrono::steady_clock;

SessionOptions Window(int rows, int columns) {
  SessionOptions options;
  options.rows = rows;
  options.columns = columns;
  return options;
}

// Rows 1..`rows` of both screens hold the same characters in the same colours.
void ExpectSameRows(const PtySession& actual, const PtySession& expected, int rows) {
  ASSERT_EQ(actual.Columns(), expected.Columns());
  for (int row = 1; row <= rows; ++row) {
    EXPECT_EQ(actual.Row(row), expected.Row(row)) << "row " << row;
    for (int column = 1; column <= actual.Columns(); ++column) {
      if (actual.Foreground(row, column) != expected.Foreground(row, column) ||
          actual.Background(row, column) != expected.Background(row, column)) {
        ADD_FAILURE() << "colours differ at row " << row << ", column " << column;
        break;
      }
    }
  }
}

void ExpectSameCursor(const PtySession& actual, const PtySession& expected) {
  const Cursor a = actual.GetCursor();
  const Cursor e = expected.GetCursor();
  EXPECT_EQ(a.row, e.row);
  EXPECT_EQ(a.column, e.column);
  EXPECT_EQ(a.visible, e.visible);
  EXPECT_EQ(a.shape, e.shape);
}

bool WaitForRow(PtySession& session, int row, std::string_view text) {
  return session.WaitUntil([&] { return session.Row(row) == text; }) &&
         session.WaitForQuiet(milliseconds(150));
}

// With standard output on the screen's terminal the generated text scrolls the screen, and the
// line break behind the row-25 message scrolls it once more: on a taller window rows 1 to 25
// read as on an 80x25 one, and nothing is drawn below them.
TEST(TallWindow, RowsOneToTwentyFiveAreThoseOfTheStandardScreen) {
  PtySession standard(Window(25, 80));
  PtySession tall(Window(32, 80));
  for (PtySession* session : {&standard, &tall}) {
    ASSERT_TRUE(WaitForEditor(*session)) << session->Dump();
    session->Type("(a%+b%))<enter>");
    ASSERT_TRUE(WaitForRow(*session, 24, "  Error in Expression !")) << session->Dump();
  }
  EXPECT_NE(standard.Row(23), "  Error in Expression !");
  ExpectSameRows(tall, standard, 25);
  for (int row = 26; row <= 32; ++row) {
    EXPECT_EQ(tall.Row(row), "") << "row " << row << "\n" << tall.Dump();
    EXPECT_EQ(tall.Background(row, 1), kDefaultColor) << "row " << row;
  }
  ExpectSameCursor(tall, standard);
}

// A window of 22 to 24 rows shows the bottom rows of the screen, 26 - height to 25, so that
// the newest output and the row-25 message are always seen: its rows read as those rows of a
// window of 25 rows and the same width, the cursor included, and the top rows are cut.
struct LowWindowCase {
  const char* name;
  int rows, columns;
  const char* keys;
  // Rows of the 25-row screen that must be in the window, by their text.
  std::vector<std::string_view> seen;
};

void PrintTo(const LowWindowCase& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<std::string_view> kFiveLines = {
    " Infix Notion = A% + B% * 3% :",
    " Reverse Polish Notion = A% B% 3% * +",
    "! MOV   AX, B%",
    "! IMUL  AX, 3%",
    "! MOV   BX, AX",
    "! MOV   AX, A%",
    "! ADD   AX, BX",
};
const std::vector<std::string_view> kRejected = {
    " Infix Notion = ( A% + B% ) ) :",
    " Reverse Polish Notion = A% B% +",
    "  Error in Expression !",
};

const LowWindowCase kLowWindowCases[] = {
    {"Text80x24", 24, 80, "a%+b%*3%<enter>", kFiveLines},
    {"Text80x23", 23, 80, "a%+b%*3%<enter>", kFiveLines},
    {"Text62x22", 22, 62, "a%+b%*3%<enter>", kFiveLines},
    {"Rejected80x24", 24, 80, "(a%+b%))<enter>", kRejected},
    {"Rejected62x22", 22, 62, "(a%+b%))<enter>", kRejected},
};

class LowWindow : public ::testing::TestWithParam<LowWindowCase> {};

// Standard output is on the screen's terminal, so the generated text scrolls the screen.
TEST_P(LowWindow, ShowsTheBottomRowsWithTheNewestOutput) {
  const LowWindowCase& c = GetParam();
  PtySession standard(Window(25, c.columns));
  PtySession low(Window(c.rows, c.columns));
  for (PtySession* session : {&standard, &low}) {
    ASSERT_TRUE(WaitForEditor(*session)) << session->Dump();
    session->Type(c.keys);
    ASSERT_TRUE(session->WaitUntil([&] {
      return session->Row(WindowRow(*session, 23)) == c.seen.back() ||
             session->Row(WindowRow(*session, 24)) == c.seen.back();
    })) << session->Dump();
    ASSERT_TRUE(session->WaitForQuiet(milliseconds(150)));
  }
  const int cut = 25 - c.rows;
  for (int row = 1; row <= c.rows; ++row) {
    EXPECT_EQ(low.Row(row), standard.Row(row + cut)) << "row " << row << "\n" << low.Dump();
  }
  for (std::string_view line : c.seen) {
    bool found = false;
    for (int row = 1; row <= c.rows; ++row)
      found = found || low.Row(row) == line;
    EXPECT_TRUE(found) << "\"" << line << "\" not in the window\n" << low.Dump();
  }
  EXPECT_EQ(low.GetCursor().row, standard.GetCursor().row - cut);
  EXPECT_EQ(low.GetCursor().column, standard.GetCursor().column);
}

INSTANTIATE_TEST_SUITE_P(Window, LowWindow, ::testing::ValuesIn(kLowWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While editing, a new size gives the screen that a fresh prompt at that size shows: the box
// centred on the new width, the field with its text, its window and the cursor.
struct ResizeCase {
  const char* name;
  int rows, columns;
};

void PrintTo(const ResizeCase& c, std::ostream* out) {
  *out << c.name;
}

const ResizeCase kResizeCases[] = {
    {"Wider", 30, 100},
    {"Narrower", 25, 64},
    {"Lower", 22, 80},
};

class ResizeWhileEditing : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeWhileEditing, GivesTheScreenOfAFreshPromptAtTheNewSize) {
  // A line longer than the field, the cursor moved back into it.
  std::string keys = std::string(60, 'q');
  for (int i = 0; i < 10; ++i)
    keys += "<left>";
  // The cursor stands 50 columns right of the field's first column.
  auto cursorColumn = [](int columns) { return (columns - 60 + 1) / 2 + 1 + 3 + 1 + 50; };
  PtySession resized(Window(25, 80));
  ASSERT_TRUE(WaitForEditor(resized)) << resized.Dump();
  resized.Type(keys);
  ASSERT_TRUE(resized.WaitUntil([&] { return resized.GetCursor().column == 65; }))
      << resized.Dump();
  resized.Resize(GetParam().rows, GetParam().columns);

  PtySession fresh(Window(GetParam().rows, GetParam().columns));
  ASSERT_TRUE(WaitForEditor(fresh)) << fresh.Dump();
  fresh.Type(keys);
  const int column = cursorColumn(fresh.Columns());
  ASSERT_TRUE(fresh.WaitUntil([&] { return fresh.GetCursor().column == column; })) << fresh.Dump();
  ASSERT_TRUE(fresh.WaitForQuiet(milliseconds(150)));
  ASSERT_TRUE(resized.WaitUntil([&] { return resized.Row(6) == fresh.Row(6); }))
      << resized.Dump() << fresh.Dump();
  ASSERT_TRUE(resized.WaitForQuiet(milliseconds(150)));

  ExpectSameRows(resized, fresh, fresh.Rows());
  ExpectSameCursor(resized, fresh);
  // The edit goes on where it was.
  resized.Type("<end>z<enter>");
  ASSERT_TRUE(resized.WaitUntil([&] {
    for (int row = 1; row <= resized.Rows(); ++row) {
      if (resized.Row(row).starts_with(" Infix Notion = QQQ")) return true;
    }
    return false;
  })) << resized.Dump();
}

INSTANTIATE_TEST_SUITE_P(Window, ResizeWhileEditing, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While the program waits after an expression, a new size draws the screen again as it is.
TEST(ResizeWhileWaiting, DrawsTheScreenAgain) {
  TempFile output("stdout");
  SessionOptions options = Window(25, 80);
  options.standardOutput = output.Path();
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%*2%<enter>");
  ASSERT_TRUE(WaitForRow(session, 20, " Infix Notion = A% * 2% :")) << session.Dump();
  const std::string box = session.Row(5);
  session.FeedScreen("\x1b[H\x1b[2J");  // as if the terminal had lost what it showed
  session.Resize(28, 80);
  ASSERT_TRUE(WaitForRow(session, 20, " Infix Notion = A% * 2% :")) << session.Dump();
  EXPECT_EQ(session.Row(5), box);
  EXPECT_EQ(session.Row(21), " Reverse Polish Notion = A% 2% *");
  // Any key still ends the wait, and the next prompt is drawn for the new size.
  session.Type("<right>");
  ASSERT_TRUE(WaitForField(session, "a%*2%", kFieldColumn)) << session.Dump();
}

// The text and the colours of every cell of a window, to compare one moment with another.
struct PictureCell {
  std::string text;
  int foreground, background;
  friend bool operator==(const PictureCell&, const PictureCell&) = default;
};
using WindowPicture = std::vector<std::vector<PictureCell>>;  // by row, then by column

WindowPicture PictureOf(const PtySession& session) {
  WindowPicture picture;
  for (int row = 1; row <= session.Rows(); ++row) {
    std::vector<PictureCell>& cells = picture.emplace_back();
    for (int column = 1; column <= session.Columns(); ++column) {
      cells.push_back({session.Text(row, column, 1), session.Foreground(row, column),
                       session.Background(row, column)});
    }
  }
  return picture;
}

struct ShrinkCase {
  const char* name;
  int rows, columns;
  bool notice;  // too small: the notice stands meanwhile
};

void PrintTo(const ShrinkCase& c, std::ostream* out) {
  *out << c.name;
}

const ShrinkCase kShrinkCases[] = {
    {"To62x22", 22, 62, false},
    {"To70x80", 80, 70, false},
    {"To40x15", 15, 40, true},
    {"To61x21", 21, 61, true},
};

class ShrinkAndGrowWhileWaiting : public ::testing::TestWithParam<ShrinkCase> {};

// While the program waits after an expression, a smaller window shows what fits of the
// screen, and growing back shows the screen whole again: no column and no row is lost.
TEST_P(ShrinkAndGrowWhileWaiting, LosesNothing) {
  const ShrinkCase& c = GetParam();
  TempFile output("stdout");
  SessionOptions options = Window(25, 80);
  options.standardOutput = output.Path();
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("alpha%+beta%*gamma%-delta%/epsilon%<enter>");
  const std::string infix = " Infix Notion = ALPHA% + BETA% * GAMMA% - DELTA% / EPSILON% :";
  ASSERT_TRUE(WaitForRow(session, 20, infix)) << session.Dump();
  const WindowPicture before = PictureOf(session);

  session.Resize(c.rows, c.columns);
  if (c.notice) {
    ASSERT_TRUE(session.WaitUntil([&] {
      return session.Row((c.rows + 1) / 2).find("62 x 22") != std::string::npos;
    })) << session.Dump();
    // Under the notice no key but Esc acts: these do not end the wait.
    session.Type("x<enter>");
  } else {
    const std::string shown = infix.substr(0, static_cast<std::size_t>(c.columns));
    ASSERT_TRUE(WaitForRow(session, WindowRow(session, 20), shown)) << session.Dump();
    // The bottom rows of the screen, cut on the right.
    ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));
    const WindowPicture small = PictureOf(session);
    const int cut = std::max(25 - c.rows, 0);
    for (int row = 1; row <= std::min(c.rows, 25); ++row) {
      const std::vector<PictureCell>& was = before[static_cast<std::size_t>(row + cut - 1)];
      EXPECT_TRUE(std::equal(was.begin(), was.begin() + c.columns,
                             small[static_cast<std::size_t>(row - 1)].begin()))
          << "row " << row << "\n"
          << session.Dump();
    }
  }
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));

  session.Resize(25, 80);
  ASSERT_TRUE(WaitForRow(session, 20, infix)) << session.Dump();
  const WindowPicture after = PictureOf(session);
  for (std::size_t row = 0; row < before.size(); ++row)
    EXPECT_TRUE(after[row] == before[row]) << "row " << row + 1 << "\n" << session.Dump();
  EXPECT_FALSE(session.GetCursor().visible);
  // The program still waits for its key.
  session.Type("<end>");
  ASSERT_TRUE(WaitForField(session, "alpha%+beta%*gamma%-delta%/epsilon%", kFieldColumn))
      << session.Dump();
}

INSTANTIATE_TEST_SUITE_P(Window, ShrinkAndGrowWhileWaiting, ::testing::ValuesIn(kShrinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window too small for the box shows one centred line with the size needed, the box once it
// is large enough, and Esc still ends the program.
TEST(SmallWindow, ShowsTheSizeNeededThenTheBox) {
  PtySession session(Window(20, 50));
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(10).find("62 x 22") != std::string::npos;
  })) << session.Dump();
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));
  const std::string notice = session.Row(10);
  const std::size_t start = notice.find_first_not_of(' ');
  const std::size_t length = notice.size() - start;
  EXPECT_LE(start + length + start, 51u) << "centred: " << notice;
  EXPECT_GE(start + length + start, 49u) << "centred: " << notice;
  for (int row = 1; row <= 20; ++row) {
    if (row != 10) {
      EXPECT_EQ(session.Row(row), "") << "row " << row << "\n" << session.Dump();
    }
  }
  EXPECT_FALSE(session.GetCursor().visible);

  session.Resize(25, 80);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  for (const ExpectedRow& box : kInputBox)
    EXPECT_EQ(session.Row(box.row), box.text) << "row " << box.row;

  session.Resize(25, 61);  // one column short of the shadow
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(13).find("62 x 22") != std::string::npos;
  })) << session.Dump();
  session.Type("<esc>");
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited && status->code == 0);
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()));
}

// While the notice stands, no key but Esc acts: a line typed blind is neither edited nor
// compiled, and once the window is large enough the prompt is as it was.
TEST(SmallWindow, KeysOtherThanEscDoNothing) {
  TempFile output("stdout");
  SessionOptions options = Window(21, 61);
  options.standardOutput = output.Path();
  PtySession session(options);
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.Row(11).find("62 x 22") != std::string::npos;
  })) << session.Dump();
  session.Type("a%+b%<enter>x<left><del>");
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(300)));
  EXPECT_EQ(output.Contents(), "");

  session.Resize(25, 80);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));
  for (const ExpectedRow& box : kInputBox) {
    EXPECT_EQ(session.Row(box.row), box.text) << "row " << box.row << "\n" << session.Dump();
    EXPECT_EQ(ColorPicture(session, box.row, box.colors), box.colors) << "row " << box.row;
  }
  EXPECT_EQ(session.GetCursor().column, kFieldColumn);
  EXPECT_EQ(session.Row(20), "");
  // The field still offers the 64 blanks of the first prompt.
  session.Type("<enter>");
  ASSERT_TRUE(session.WaitUntil([&] { return output.Contents() == "\r\n\r\n"; }))
      << Escaped(output.Contents());
  EXPECT_TRUE(WaitForResult(session, " Infix Notion = :")) << session.Dump();
}

// The terminal as the program gives it back: line mode as before, and since the last time the
// cursor was hidden, colours reset, the default cursor shape and the cursor shown.
void ExpectGivenBack(const PtySession& session, std::size_t from) {
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()));
  const std::string tail = session.RawOutput().substr(from);
  for (std::string_view reset : {"\x1b[0m", "\x1b[0 q", "\x1b[?25h"}) {
    EXPECT_NE(tail.find(reset), std::string::npos)
        << Escaped(reset) << " missing in " << Escaped(tail);
  }
}

struct StopCase {
  const char* name;
  int signal;
};

void PrintTo(const StopCase& c, std::ostream* out) {
  *out << c.name;
}

const StopCase kStopCases[] = {
    {"Tstp", SIGTSTP}, {"Ttin", SIGTTIN}, {"Ttou", SIGTTOU}, {"Stop", SIGSTOP}};

class StopAndContinue : public ::testing::TestWithParam<StopCase> {};

// A stop gives the terminal back (SIGTSTP, SIGTTIN, SIGTTOU: as at the end; SIGSTOP cannot be
// caught, the shell puts its own modes back); a continue takes it again and draws the whole screen
// over what the shell wrote meanwhile, and the edit goes on.
TEST_P(StopAndContinue, GivesTheTerminalBackAndTakesItAgain) {
  SessionOptions options;
  options.jobControl = true;
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%");
  ASSERT_TRUE(WaitForField(session, "a%+b%", 20)) << session.Dump();
  const std::string box = session.Row(5);
  const std::size_t before = session.RawOutput().size();

  session.Signal(GetParam().signal);
  ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramState() == 'T'; }))
      << "state " << session.ProgramState();
  session.WaitForQuiet(milliseconds(100));
  if (GetParam().signal != SIGSTOP) {
    ExpectGivenBack(session, before);
    EXPECT_TRUE(session.GetCursor().visible);
  } else {
    session.SetTermios(session.InitialTermios());
  }
  // The shell writes its lines; the terminal echoes in line mode meanwhile.
  session.FeedScreen("\x1b[H\x1b[2J$ jobs\r\n[1]+  Stopped  exprasm\r\n$ fg\r\n");

  session.Signal(SIGCONT);
  ASSERT_TRUE(WaitForField(session, "a%+b%", 20)) << session.Dump();
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(1).empty() && session.Row(5) == box; }))
      << session.Dump();
  const termios raw = session.CurrentTermios();
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  // The terminal's wrap is never turned off, so that SIGSTOP (or SIGKILL) leaves it on.
  EXPECT_EQ(session.RawOutput().find("\x1b[?7"), std::string::npos);

  session.Type("*2%");
  ASSERT_TRUE(WaitForField(session, "a%+b%*2%", 23)) << session.Dump();
  session.Type("<esc>");
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited && status->code == 0) << "signal " << status->signal;
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()));
}

INSTANTIATE_TEST_SUITE_P(Window, StopAndContinue, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A paste of a megabyte is taken whole, in order, and drawn once it is in. The bound is
// generous for a loaded machine; make bench measures the time.
TEST(Paste, AMegabyteIsTakenInWholeAndInOrder) {
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  std::string paste;
  while (paste.size() < (1u << 20))
    paste += "abcdefghijklmnopqrstuvwxyz";
  paste += "+end%";
  const Clock::time_point start = Clock::now();
  session.Paste(paste);
  // The field shows the last 53 characters, the cursor right of the field.
  const std::string tail = paste.substr(paste.size() - 53);
  ASSERT_TRUE(session.WaitUntil(
      [&] { return FieldText(session) == tail && session.GetCursor().column == 68; },
      milliseconds(20000)))
      << session.Dump();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(seconds, 10.0);
  RecordProperty("paste_seconds", std::to_string(seconds));
  session.Type("<esc>");
  const std::optional<ExitStatus> status = session.WaitForExit(milliseconds(20000));
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited && status->code == 0);
}

TEST(Paste, AnEnterInsideAPasteActsAtItsPlace) {
  TempFile output("stdout");
  SessionOptions options;
  options.standardOutput = output.Path();
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Paste("a%+b%\rc%");
  ASSERT_TRUE(WaitForRow(session, 20, " Infix Notion = A% + B% :")) << session.Dump();
  // The wait after the expression drops what came behind the Enter, as with typed keys; the
  // key that ends it goes nowhere.
  session.Type("<end>");
  ASSERT_TRUE(WaitForField(session, "a%+b%", kFieldColumn)) << session.Dump();
  EXPECT_EQ(output.Contents(), "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n");
}

}  // namespace
}  // namespace exprasm::e2e
