// One expression through the driver: the infix and reverse Polish rows, a message of the
// generation behind the last item, the bytes on standard output and the clipboard, and the
// rejection message on row 25.
#include "shell/expression_driver.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime_failure.hpp"
#include "shell_fixture.hpp"

namespace exprasm::testing {
namespace {

class ExpressionDriverTest : public ShellTest {
 protected:
  void SetUp() override {
    ScriptKeys("x");  // ends the wait after the expression
  }
};

struct DriverCase {
  const char* Name;
  std::string Line;  // as typed
  std::string Row20, Row21, Row22, Row24, Row25;
  std::string Output;  // standard output
};

std::ostream& operator<<(std::ostream& out, const DriverCase& c) {
  return out << c.Name;
}

const DriverCase kDriverCases[] = {
    {"Expression", "a%+b%*3%", Row(" Infix Notion = A% + B% * 3% : "),
     Row(" Reverse Polish Notion = A% B% 3% * + "), Row(""), Row(""), Row(""),
     "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%\r\n"
     "! ADD   AX, BX\r\n"},
    {"EmptyLine", "", Row(" Infix Notion = : "), Row(" Reverse Polish Notion = "), Row(""), Row(""),
     Row(""), "\r\n\r\n"},
    {"BlanksOnly", std::string(64, ' '), Row(" Infix Notion = : "),
     Row(" Reverse Polish Notion = "), Row(""), Row(""), Row(""), "\r\n\r\n"},
    {"TypeMismatchMessageBehindTheLastItem", "a%+b&", Row(" Infix Notion = A% + B& : "),
     Row(" Reverse Polish Notion = A% B& + Error !:Varables must be of the same type"), Row(""),
     Row(""), Row(""), "\r\n\r\n"},
    // The line break behind the row-25 message scrolls the 25 rows up one, as on the PC: the
    // infix line leaves the screen at row 19, the message stands on row 24.
    {"UnmatchedParenthesisIsRejected", "a%+b%)", Row(" Reverse Polish Notion = A% B% + "), Row(""),
     Row(""), Row("  Error in Expression !               "), Row(""),
     "\r\n\r\nError in Expression\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n"},
    {"UnmatchedParenthesisWithoutOperatorIsNotRejected", "a%)", Row(" Infix Notion = A% ) : "),
     Row(" Reverse Polish Notion = A% "), Row(""), Row(""), Row(""),
     "\r\n\r\nError in Expression\r\n"},
};

class ExpressionDriverRowsTest : public ExpressionDriverTest,
                                 public ::testing::WithParamInterface<DriverCase> {};

TEST_P(ExpressionDriverRowsTest, ShowsRowsAndWritesOutput) {
  const DriverCase& c = GetParam();
  ProcessExpression(state, devices, c.Line);
  EXPECT_EQ(screen.RowText(20), c.Row20);
  EXPECT_EQ(screen.RowText(21), c.Row21);
  EXPECT_EQ(screen.RowText(22), c.Row22);
  EXPECT_EQ(screen.RowText(24), c.Row24);
  EXPECT_EQ(screen.RowText(25), c.Row25);
  EXPECT_EQ(output.Bytes, c.Output);
  // The clipboard gets the text without the final CR LF, and a NUL.
  std::string clipboardData = c.Output.substr(0, c.Output.size() - 2);
  clipboardData.push_back('\0');
  EXPECT_EQ(clipboard.Data, clipboardData);
  EXPECT_EQ(clipboard.Size, clipboardData.size());
  EXPECT_EQ(keys.ScriptLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Expressions, ExpressionDriverRowsTest, ::testing::ValuesIn(kDriverCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Standard output on the console starts on the row below the reverse Polish line, and below
// the line that a message of the generation ended.
TEST_F(ExpressionDriverTest, CursorStandsBelowTheShownLines) {
  ProcessExpression(state, devices, "a%+b%");
  EXPECT_EQ(screen.CursorRow(), 22);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST_F(ExpressionDriverTest, CursorStandsBelowTheMessageLine) {
  ProcessExpression(state, devices, "a%+b&");
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST_F(ExpressionDriverTest, LongLinesContinueOnTheNextRow) {
  ProcessExpression(state, devices, "a1%+a2%+a3%+a4%+a5%+a6%+a7%+a8%+a9%+a10%+a11%+a12%");
  EXPECT_EQ(screen.RowText(20),
            " Infix Notion = A1% + A2% + A3% + A4% + A5% + A6% + A7% + A8% + A9% + A10% + A11");
  EXPECT_EQ(screen.RowText(21), Row("% + A12% : "));
  EXPECT_EQ(screen.RowText(22),
            " Reverse Polish Notion = A1% A2% + A3% + A4% + A5% + A6% + A7% + A8% + A9% + A10");
  EXPECT_EQ(screen.RowText(23), Row("% + A11% + A12% + "));
  EXPECT_EQ(screen.CursorRow(), 24);
}

TEST_F(ExpressionDriverTest, ClipboardFailureIsSilent) {
  clipboard.FailCallNumber = 1;
  ProcessExpression(state, devices, "a%+b%)");
  EXPECT_EQ(clipboard.Calls, (std::vector<int>{0x1701}));
  EXPECT_EQ(screen.RowText(24), Row("  Error in Expression !               "));
}

TEST_F(ExpressionDriverTest, WriteFailurePropagatesAsRuntimeFailure) {
  output.FailCode = 61;
  try {
    ProcessExpression(state, devices, "a%+b%");
    FAIL() << "no RuntimeFailure";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code(), 61);
  }
  EXPECT_TRUE(clipboard.Calls.empty());
  EXPECT_EQ(keys.ScriptLeft(), 1u);
}

TEST_F(ExpressionDriverTest, KeyPressedDuringProcessingDoesNotEndTheWait) {
  KeyDuringWriteOutput typingOutput(keys);
  ShellDevices typingDevices{screen, keys, typingOutput, clipboard};
  ProcessExpression(state, typingDevices, "a%");
  // The wait took the key scripted after it began, not the one typed before.
  EXPECT_EQ(keys.ScriptLeft(), 0u);
  std::string pending;
  EXPECT_FALSE(keys.PollKey(pending));
}

TEST_F(ExpressionDriverTest, WaitShowsEverythingFirst) {
  ProcessExpression(state, devices, "a%+b%)");
  ASSERT_EQ(keys.Views.size(), 1u);
  EXPECT_EQ(keys.Views[0].Flushes, 1);
  // Scrolled up one row by the line break behind it; the cursor waits below it.
  EXPECT_EQ(keys.Views[0].Rows[23], Row("  Error in Expression !               "));
  EXPECT_EQ(keys.Views[0].Rows[24], Row(""));
  EXPECT_EQ(keys.Views[0].CursorRow, 25);
  EXPECT_EQ(keys.Views[0].CursorColumn, 1);
}

}  // namespace
}  // namespace exprasm::testing
