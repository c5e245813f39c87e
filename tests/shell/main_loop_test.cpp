// The main loop over a key script: what each prompt offers, what reaches standard output,
// how Esc ends it, and how the whole program ends on a run-time failure.
#include "shell/main_loop.hpp"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "shell_fixture.hpp"

namespace exprasm::testing {
namespace {

// The generated text of a%+b% as it reaches standard output.
const std::string kSumOutput = "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n";

class MainLoopTest : public ShellTest {};

TEST_F(MainLoopTest, EscAtTheFirstPromptEndsAtOnceWithTheBoxShown) {
  ScriptKeys("a%+b%<esc>");
  MainLoop(state, devices);
  EXPECT_EQ(output.Bytes, "");
  EXPECT_TRUE(clipboard.Calls.empty());
  EXPECT_EQ(state.LastKey, 27);
  EXPECT_EQ(state.InputTemplate, "");
  EXPECT_EQ(screen.RowText(5), FromPicture("          ╔══════════════════════════════════════"
                                           "════════════════════╗          "));
  EXPECT_EQ(screen.RowText(20), Row(""));
}

TEST_F(MainLoopTest, FirstPromptOffersSixtyFourBlanks) {
  ScriptKeys("<enter>x<esc>");
  MainLoop(state, devices);
  ASSERT_EQ(keys.Views.size(), 3u);
  EXPECT_EQ(keys.Views[0].FieldRow, std::string(54, ' '));
  // The wait after the expression shows its rows: 64 blanks and ":" give the token ":".
  EXPECT_EQ(keys.Views[1].Rows[19], Row(" Infix Notion = : "));
  EXPECT_EQ(state.Compiler.ExprText, std::string(64, ' ') + ":");
  EXPECT_EQ(output.Bytes, "\r\n\r\n");
}

TEST_F(MainLoopTest, PreviousLineIsOfferedAgainAsTyped) {
  ScriptKeys("a%+b%<enter>x<enter>x<esc>");
  MainLoop(state, devices);
  ASSERT_EQ(keys.Views.size(), 10u);
  EXPECT_EQ(keys.Views[7].FieldRow, " a%+b%" + std::string(48, ' '));
  EXPECT_EQ(keys.Views[6].Rows[19], Row(" Infix Notion = A% + B% : "));
  EXPECT_EQ(output.Bytes, kSumOutput + kSumOutput);
}

// Every pass starts on an empty screen: the rows of the previous expression are gone.
TEST_F(MainLoopTest, EveryPromptStartsOnAnEmptyScreen) {
  ScriptKeys("a%+b%)<enter>x<esc>");
  MainLoop(state, devices);
  ASSERT_EQ(keys.Views.size(), 9u);
  EXPECT_EQ(keys.Views[7].Rows[23], Row("  Error in Expression !               "));
  EXPECT_EQ(keys.Views[8].Rows[19], Row(""));
  EXPECT_EQ(keys.Views[8].Rows[23], Row(""));
}

TEST_F(MainLoopTest, EditedOfferedLineIsProcessed) {
  ScriptKeys("a%+b%<enter>x<end>*2%<a-f10>x<del><c-f10>x<esc>");
  MainLoop(state, devices);
  EXPECT_EQ(output.Bytes, kSumOutput +
                              "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 2%\r\n! MOV   BX, AX\r\n"
                              "! MOV   AX, A%\r\n! ADD   AX, BX\r\n" +
                              "\r\n\r\n");
  EXPECT_EQ(keys.ScriptLeft(), 0u);
}

TEST_F(MainLoopTest, EscEndsWithoutProcessingTheTypedLine) {
  ScriptKeys("a%+b%<enter>x<end>*2%<esc>");
  MainLoop(state, devices);
  EXPECT_EQ(output.Bytes, kSumOutput);
  EXPECT_EQ(clipboard.Calls.size(), 6u);
}

TEST_F(MainLoopTest, KeyTypedDuringProcessingNeverReachesTheNextLine) {
  KeyDuringWriteOutput typingOutput(keys);
  ShellDevices typingDevices{screen, keys, typingOutput, clipboard};
  ScriptKeys("a%+b%<enter>x<enter>x<esc>");
  MainLoop(state, typingDevices);
  EXPECT_EQ(typingOutput.Bytes, kSumOutput + kSumOutput);
  EXPECT_EQ(keys.ScriptLeft(), 0u);
}

TEST_F(MainLoopTest, ProgramEndsWithStatusZeroAfterEsc) {
  ShellState fresh;
  ScriptKeys("a%<enter>x<esc>");
  EXPECT_EQ(RunProgram(fresh, devices), 0);
  EXPECT_EQ(output.Bytes, "\r\n\r\n");
}

// A failing write leaves the expression through the error report, which stands where the
// failure left the cursor: below the reverse Polish row.
TEST_F(MainLoopTest, WriteFailureEndsInTheErrorReportWithStatusOne) {
  ShellState fresh;
  output.FailCode = 61;
  ScriptKeys("a%+b%<enter>");
  EXPECT_EQ(RunProgram(fresh, devices), 1);
  EXPECT_EQ(screen.RowText(20), Row(" Infix Notion = A% + B% : "));
  EXPECT_EQ(screen.RowText(21), Row(" Reverse Polish Notion = A% B% + "));
  EXPECT_EQ(screen.RowText(22), Row("error  61 "));
  EXPECT_EQ(screen.RowText(23), Row("ERROR is Disk Full"));
  EXPECT_EQ(screen.RowText(24), Row(" 61 "));
  EXPECT_TRUE(clipboard.Calls.empty());
}

class ExhaustedOutput : public MemoryOutput {
 public:
  void Write(std::string_view) override { throw std::bad_alloc(); }
};

TEST_F(MainLoopTest, ExhaustedMemoryEndsInItsOwnReport) {
  ShellState fresh;
  ExhaustedOutput exhausted;
  ShellDevices exhaustedDevices{screen, keys, exhausted, clipboard};
  ScriptKeys("a%<enter>");
  EXPECT_EQ(RunProgram(fresh, exhaustedDevices), 1);
  EXPECT_EQ(screen.RowText(1), Row("OUT OF MEMORY !: Reboot "));
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(screen.RowText(row), Row("")) << "row " << row;
}

}  // namespace
}  // namespace exprasm::testing
