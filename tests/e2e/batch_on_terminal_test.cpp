// Batch mode with standard output and standard error on a terminal: the text arrives as
// glyphs for people, and no byte of an expression reaches the terminal as a control.
#include <gtest/gtest.h>

#include <fstream>

#include "pty_session.hpp"

namespace exprasm::e2e {
namespace {

TEST(BatchOnTerminal, ShowsControlBytesAsGlyphsAndTouchesNoTerminalMode) {
  TempFile input("batch-input");
  { std::ofstream(input.Path(), std::ios::binary) << "a\x01%+b\x1B%\n"; }
  SessionOptions options;
  options.standardInput = input.Path();
  PtySession session(options);
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << session.Dump();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);

  // Standard error: the two screen lines; standard output: the generated text, its CR LF
  // framing as line breaks.
  EXPECT_EQ(session.Row(1), " Infix Notion = A\u263A% + B\u2190% :") << session.Dump();
  EXPECT_EQ(session.Row(2), " Reverse Polish Notion = A\u263A% B\u2190% +") << session.Dump();
  EXPECT_EQ(session.Row(3), "");
  EXPECT_EQ(session.Row(4), "");
  EXPECT_EQ(session.Row(5), "! MOV   AX, A\u263A%") << session.Dump();
  EXPECT_EQ(session.Row(6), "! ADD   AX, B\u2190%") << session.Dump();

  const std::string& raw = session.RawOutput();
  EXPECT_EQ(raw.find('\x01'), std::string::npos) << Escaped(raw);
  EXPECT_EQ(raw.find('\x1b'), std::string::npos)
      << "batch mode sends no escape sequence: " << Escaped(raw);
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()));
}

}  // namespace
}  // namespace exprasm::e2e
