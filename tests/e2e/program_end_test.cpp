// How the program ends and what it leaves behind: Esc, signals from outside, a full disk, and
// a terminal it cannot work with. Every way out leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "input_box_screen.hpp"
#include "pty_session.hpp"
#include "redirected_session.hpp"
#include "restored_terminal.hpp"

namespace exprasm::e2e {
namespace {

void ExpectNoAlternateScreen(const PtySession& session) {
  for (std::string_view mode : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h"}) {
    EXPECT_EQ(session.RawOutput().find(mode), std::string::npos) << Escaped(mode) << " was sent";
  }
}

using EscKey = RedirectedSession;

TEST_F(EscKey, EndsWithStatusZeroAndLeavesTheBoxOnTheScreen) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%+1%");
  ASSERT_TRUE(WaitForField(session_, "a%+1%", 20)) << session_.Dump();
  session_.Type("<esc>");

  const std::optional<ExitStatus> status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session_.Dump();
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 0);

  // The line typed before Esc is not processed; the box stays as it was.
  for (const ExpectedRow& box : kInputBox) {
    if (box.row != kFieldRow) {
      EXPECT_EQ(session_.Row(box.row), box.text) << "row " << box.row;
    }
  }
  EXPECT_EQ(FieldText(session_), "a%+1%");
  EXPECT_EQ(session_.Row(20), "");
  EXPECT_EQ(session_.Row(21), "");
  EXPECT_EQ(output_.Contents(), "");
  const Cursor cursor = session_.GetCursor();
  EXPECT_EQ(cursor.row, 12) << "below the shadow, the lowest row drawn";
  EXPECT_EQ(cursor.column, 1);
  ExpectTerminalRestored(session_);
  ExpectNoAlternateScreen(session_);
}

TEST_F(EscKey, AtTheSecondPromptEndsAfterTheFirstExpression) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%-b%<enter>");
  ASSERT_TRUE(WaitForResult(session_, " Infix Notion = A% - B% :")) << session_.Dump();
  session_.Type("<home>");
  ASSERT_TRUE(WaitForField(session_, "a%-b%", kFieldColumn)) << session_.Dump();
  session_.Type("<esc>");

  const std::optional<ExitStatus> status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session_.Dump();
  EXPECT_TRUE(status->exited && status->code == 0);
  EXPECT_EQ(output_.Contents(), "\r\n\r\n! MOV   AX, A%\r\n! SUB   AX, B%\r\n");
  ExpectTerminalRestored(session_);
}

struct SignalCase {
  const char* name;
  int signal;
  bool afterAnExpression;  // sent while the program waits for the key after an expression
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

// Every signal whose default action ends the program, sent from outside.
const SignalCase kSignalCases[] = {
    {"TermAtThePrompt", SIGTERM, false},        {"TermWhileWaitingForAKey", SIGTERM, true},
    {"HupAtThePrompt", SIGHUP, false},          {"IntAtThePrompt", SIGINT, false},
    {"QuitAtThePrompt", SIGQUIT, false},        {"Usr1AtThePrompt", SIGUSR1, false},
    {"Usr2WhileWaitingForAKey", SIGUSR2, true}, {"AlrmAtThePrompt", SIGALRM, false},
    {"VtalrmAtThePrompt", SIGVTALRM, false},    {"ProfAtThePrompt", SIGPROF, false},
    {"XcpuAtThePrompt", SIGXCPU, false},        {"PollAtThePrompt", SIGPOLL, false},
    {"PwrAtThePrompt", SIGPWR, false},          {"StkfltAtThePrompt", SIGSTKFLT, false},
    {"SysAtThePrompt", SIGSYS, false},          {"TrapAtThePrompt", SIGTRAP, false},
    {"SegvFromOutside", SIGSEGV, false},        {"AbrtFromOutside", SIGABRT, false},
    {"RealTimeAtThePrompt", 40, false},
};

class SignalFromOutside : public RedirectedSession,
                          public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalFromOutside, EndsTheProgramAndRestoresTheTerminal) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  if (GetParam().afterAnExpression) {
    session_.Type("a%*2%<enter>");
    ASSERT_TRUE(WaitForResult(session_, " Infix Notion = A% * 2% :")) << session_.Dump();
  }
  session_.Signal(GetParam().signal);

  const std::optional<ExitStatus> status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session_.Dump();
  EXPECT_FALSE(status->exited);
  EXPECT_EQ(status->signal, GetParam().signal) << "ended by the signal's own action";
  ExpectTerminalRestored(session_);
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, SignalFromOutside, ::testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGKILL cannot be caught, so the program cannot give the terminal back; what it leaves is
// only what the drawing needs at the moment: raw mode (`reset` mends it) and, while it waits
// after an expression, the hidden cursor. The wrap was never turned off, the colours are the
// terminal's own between updates, and a hidden cursor has the user's shape.
using KillNine = RedirectedSession;

TEST_F(KillNine, LeavesOnlyTheLineSettingsAndTheHiddenCursor) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%*2%<enter>");
  ASSERT_TRUE(WaitForResult(session_, " Infix Notion = A% * 2% :")) << session_.Dump();
  session_.Signal(SIGKILL);
  const std::optional<ExitStatus> status = session_.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session_.Dump();
  EXPECT_EQ(status->signal, SIGKILL);

  EXPECT_FALSE(SameLineSettings(session_.CurrentTermios(), session_.InitialTermios()));
  EXPECT_EQ(session_.RawOutput().find("\x1b[?7"), std::string::npos) << "wrap never touched";
  const Cursor cursor = session_.GetCursor();
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.shape, CursorShape::kBlock) << "libvterm's default shape";
  session_.FeedScreen("X");
  EXPECT_EQ(session_.Foreground(cursor.row, cursor.column), kDefaultColor);
  EXPECT_EQ(session_.Background(cursor.row, cursor.column), kDefaultColor);
}

// Standard output on a device that is always full: the write after Enter fails, the error
// report shows code 61 with its name below the reverse Polish line, and the run ends as failed.
// Compiles a%+b%*3% with standard output where the write fails for want of room, and checks
// that the program ended with status 1 after the report for 61 below the reverse Polish line.
void ExpectDiskFullReport(const SessionOptions& options) {
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%*3%<enter>");

  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 1);
  EXPECT_EQ(session.Row(WindowRow(session, 20)), " Infix Notion = A% + B% * 3% :");
  EXPECT_EQ(session.Row(WindowRow(session, 21)), " Reverse Polish Notion = A% B% 3% * +");
  EXPECT_EQ(session.Row(WindowRow(session, 22)), "error  61") << session.Dump();
  EXPECT_EQ(session.Row(WindowRow(session, 23)), "ERROR is Disk Full");
  EXPECT_EQ(session.Row(WindowRow(session, 24)), " 61") << session.Dump();
  ExpectTerminalRestored(session);
}

TEST(DiskFull, WriteFailureEndsInTheErrorReportWithStatusOne) {
  SessionOptions options;
  options.standardOutput = "/dev/full";
  ExpectDiskFullReport(options);
}

// The smallest window shows the report whole, on its bottom rows.
TEST(DiskFull, TheReportIsSeenWholeOnTheSmallestWindow) {
  SessionOptions options;
  options.standardOutput = "/dev/full";
  options.rows = 22;
  options.columns = 62;
  ExpectDiskFullReport(options);
}

// A file-size limit (ulimit -f) on standard output: the write fails with EFBIG instead of
// SIGXFSZ ending the program, and the error report shows it as a full disk.
TEST(FileSizeLimit, WriteFailureEndsInTheErrorReportForCode61) {
  TempFile output("stdout");
  SessionOptions options;
  options.standardOutput = output.Path();
  options.fileSizeLimit = 16;
  ExpectDiskFullReport(options);
  EXPECT_EQ(output.Contents().size(), 16u);
}

// `exprasm >&-`: the terminal is never opened on the free descriptor 1, so the text's first
// write fails as on a closed standard output, with the report for 109 below the lines, and
// none of the text reaches the screen.
TEST(ClosedStandardOutput, EndsInTheErrorReportFor109WithStatusOne) {
  SessionOptions options;
  options.closedStandardOutput = true;
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%<enter>");

  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 1);
  EXPECT_EQ(session.Row(20), " Infix Notion = A% + B% :");
  EXPECT_EQ(session.Row(21), " Reverse Polish Notion = A% B% +");
  EXPECT_EQ(session.Row(22), "error  109") << session.Dump();
  EXPECT_EQ(session.Row(23), " 109");
  for (int row = 1; row <= PtySession::kRows; ++row)
    EXPECT_EQ(session.Row(row).find("! MOV"), std::string::npos) << session.Dump();
  ExpectTerminalRestored(session);
}

struct NoTerminalCase {
  const char* name;
  const char* environment;
  bool controllingTerminal;
};

void PrintTo(const NoTerminalCase& c, std::ostream* out) {
  *out << c.name;
}

const NoTerminalCase kNoTerminalCases[] = {
    {"DumbTerminal", "TERM=dumb", true},
    {"NoControllingTerminal", "TERM=xterm-256color", false},
};

class UnusableTerminal : public ::testing::TestWithParam<NoTerminalCase> {};

TEST_P(UnusableTerminal, SaysSoInOneLineAndExitsWithStatusTwo) {
  TempFile output("stdout");
  TempFile errors("stderr");
  SessionOptions options;
  options.standardOutput = output.Path();
  options.standardError = errors.Path();
  options.environment = {GetParam().environment};
  options.controllingTerminal = GetParam().controllingTerminal;
  PtySession session(options);

  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited) << "signal " << status->signal;
  EXPECT_EQ(status->code, 2);
  const std::string message = errors.Contents();
  EXPECT_GT(message.size(), 1u);
  EXPECT_TRUE(message.ends_with('\n')) << Escaped(message);
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << Escaped(message);
  EXPECT_EQ(output.Contents(), "");
  EXPECT_EQ(session.RawOutput().find('\x1b'), std::string::npos)
      << "nothing is drawn: " << Escaped(session.RawOutput());
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()));
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, UnusableTerminal, ::testing::ValuesIn(kNoTerminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace exprasm::e2e
