// Batch mode on several cores gives the bytes of one sequential run: the same generated
// text with the ABS labels numbered across the whole input, the same screen lines and
// the same line numbers in the messages, wherever the chunks and the reads are cut.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bench/line_generator.hpp"
#include "shell/batch/batch_mode.hpp"
#include "shell/compile_expression.hpp"
#include "tests/batch/run_program.hpp"

namespace exprasm::testing {
namespace {

// Generated lines, with flagged lines (a type mismatch, an unmatched ")", a character
// that code page 437 lacks), CR LF ends, ABS in every few lines, and one long line
// that spans many reads and chunks; the last line has no LF.
std::string MixedInput(int lines, std::size_t longLine) {
  bench::LineGenerator generator(7);
  std::string text;
  std::string line;
  for (int i = 0; i < lines; ++i) {
    generator.Next(line);
    text += line;
    switch (i % 11) {
      case 0:
        text += " + abs(q%)";
        break;
      case 3:
        text += " + a?";
        break;
      case 5:
        text += ")";
        break;
      case 7:
        text += "\r";
        break;
      case 9:
        text += " + \xE2\x82\xAC%";
        break;
      default:
        break;
    }
    text += '\n';
    if (i == lines / 2) {
      text += "abs(a%)";
      const std::size_t end = text.size() + longLine;
      while (text.size() < end)
        text += "+b%";
      text += "+abs(c%)\n";
    }
  }
  text += "abs(z&)";
  return text;
}

struct Cutting {
  std::size_t ReadBlock;
  std::size_t ChunkBytes;
};

class CompileBatchTextTest : public ::testing::Test {
 protected:
};

TEST_F(CompileBatchTextTest, AnyJobCountAndCuttingGivesTheSequentialBytes) {
  const std::string input = MixedInput(300, 70000);  // a long line goes to the writer whole
  std::string expectedOutput, expectedErrors;
  const bool expectedFlag =
      CompileBatchText(input, 1, 1 << 16, 1 << 16, expectedOutput, expectedErrors);
  ASSERT_TRUE(expectedFlag);
  ASSERT_NE(expectedOutput.find("AbsDone60:"), std::string::npos) << "ABS in many chunks";
  ASSERT_NE(expectedErrors.find("<stdin>:299:"), std::string::npos);

  const Cutting cuttings[] = {{1, 1}, {3, 7}, {4096, 1}, {7, 100}, {512, 2000}, {1 << 16, 1}};
  for (const Cutting& cutting : cuttings) {
    for (int jobs : {1, 2, 3, 8}) {
      std::string output, errors;
      const bool flagged =
          CompileBatchText(input, jobs, cutting.ReadBlock, cutting.ChunkBytes, output, errors);
      const std::string where = "jobs " + std::to_string(jobs) + ", reads of " +
                                std::to_string(cutting.ReadBlock) + ", chunks of " +
                                std::to_string(cutting.ChunkBytes);
      EXPECT_EQ(flagged, expectedFlag) << where;
      EXPECT_TRUE(output == expectedOutput) << where;
      EXPECT_TRUE(errors == expectedErrors) << where;
    }
  }
}

// The labels of a run are 1, 2, 3 ... in the order of the text, each once at its jump and
// once as a label, however many chunks compiled them.
TEST_F(CompileBatchTextTest, AbsLabelsCountOnAcrossChunks) {
  std::string input;
  for (int i = 0; i < 200; ++i)
    input += i % 3 == 0 ? "a%+b%\n" : "abs(a%)+abs(b%)\n";
  std::string output, errors;
  CompileBatchText(input, 4, 5, 16, output, errors);
  std::size_t at = 0;
  int label = 0;
  for (; (at = output.find("! JG  AbsDone", at)) != std::string::npos; at += 1) {
    ++label;
    const std::string number = std::to_string(label);
    ASSERT_EQ(output.compare(at + 13, number.size() + 2, number + "\r\n"), 0)
        << "label " << label << ": " << output.substr(at, 40);
    ASSERT_NE(output.find("\r\nAbsDone" + number + ":\r\n", at), std::string::npos);
  }
  EXPECT_EQ(label, 2 * 133);
}

// A line of over a megabyte gets room made ahead for its text and goes to the writer
// whole; its labels come after those of the chunks before it and before those after it.
TEST_F(CompileBatchTextTest, ALineOfMegabytesBetweenChunksGivesTheSequentialBytes) {
  const std::string input = MixedInput(2000, std::size_t{3} << 19);
  std::string expectedOutput, expectedErrors;
  const bool expectedFlag =
      CompileBatchText(input, 1, 1 << 17, 1 << 17, expectedOutput, expectedErrors);
  ASSERT_TRUE(expectedFlag);
  ASSERT_GT(expectedOutput.size(), std::size_t{8} << 20);
  for (int jobs : {2, 5}) {
    std::string output, errors;
    const bool flagged = CompileBatchText(input, jobs, 4096, 8192, output, errors);
    EXPECT_EQ(flagged, expectedFlag) << "jobs " << jobs;
    EXPECT_TRUE(output == expectedOutput) << "jobs " << jobs;
    EXPECT_TRUE(errors == expectedErrors) << "jobs " << jobs;
  }
}

// A line of megabytes is written as it is compiled, after the lines before it: standard
// output gets the text that compiling each line in turn gives, the ABS labels numbered on
// across it, and standard error the screen lines of the lines before it, its own, and those
// of the lines after it.
TEST_F(CompileBatchTextTest, ALineOfMegabytesComesOutBetweenTheLinesAroundIt) {
  const std::string before = "abs(a%)+b%\nc&*abs(d&)\ne?-f?\n";
  const std::string after = "abs(g%)\nh%^i%\n";
  std::string longLine = "abs(a%)";
  std::string infix = " Infix Notion = ABS ( A% ) ";
  std::string rpn = " Reverse Polish Notion = A% ABS ";
  while (longLine.size() < (std::size_t{3} << 19)) {
    longLine += "+b%";
    infix += "+ B% ";
    rpn += "B% + ";
  }
  const std::string input = before + longLine + "\n" + after;

  CompilerState state;
  std::string expectedOutput;
  for (const std::string_view line : {"abs(a%)+b%", "c&*abs(d&)", "e?-f?"}) {
    CompileExpression(line, state);
    expectedOutput += "\r\n" + std::string(state.OutputText.View()) + "\r\n";
  }
  CompileExpression(longLine, state);
  expectedOutput += "\r\n" + std::string(state.OutputText.View()) + "\r\n";
  for (const std::string_view line : {"abs(g%)", "h%^i%"}) {
    CompileExpression(line, state);
    expectedOutput += "\r\n" + std::string(state.OutputText.View()) + "\r\n";
  }
  ASSERT_NE(expectedOutput.find("\r\nAbsDone4:\r\n"), std::string::npos);
  std::string beforeErrors, afterErrors, unused;
  ASSERT_FALSE(CompileBatchText(before, 1, 1 << 16, 1 << 16, unused, beforeErrors));
  ASSERT_FALSE(CompileBatchText(after, 1, 1 << 16, 1 << 16, unused, afterErrors));
  const std::string expectedErrors = beforeErrors + infix + ": \n" + rpn + "\n" + afterErrors;

  const Cutting cuttings[] = {{1 << 16, 1 << 16}, {4096, 100}, {1 << 20, 1 << 17}};
  for (const Cutting& cutting : cuttings) {
    for (int jobs : {1, 4}) {
      std::string output, errors;
      const bool flagged =
          CompileBatchText(input, jobs, cutting.ReadBlock, cutting.ChunkBytes, output, errors);
      const std::string where =
          "jobs " + std::to_string(jobs) + ", reads of " + std::to_string(cutting.ReadBlock);
      EXPECT_FALSE(flagged) << where;
      EXPECT_TRUE(output == expectedOutput) << where;
      EXPECT_TRUE(errors == expectedErrors) << where;
    }
  }
}

// A write that fails on many chunks, where a thread of its own writes them, ends the run
// as it ends one job: the same screen lines before it, the same report, the same status.
TEST(BatchJobs, AFailedWriteEndsTheRunAsOnOneJob) {
  const std::string input = MixedInput(20000, 1000);
  ProgramOptions sequential;
  sequential.Arguments = {"-j", "1"};
  sequential.OutputPath = "/dev/full";
  const ProgramRun expected = RunExprasm(input, sequential);
  ASSERT_EQ(expected.ExitStatus, 1);
  const std::string report = "error  61 \nERROR is Disk Full\n 61 \n";
  ASSERT_GT(expected.Errors.size(), report.size());
  ASSERT_EQ(expected.Errors.substr(expected.Errors.size() - report.size()), report);

  for (const char* jobs : {"2", "8"}) {
    ProgramOptions options = sequential;
    options.Arguments = {"-j", jobs};
    const ProgramRun run = RunExprasm(input, options);
    EXPECT_EQ(run.ExitStatus, 1) << "-j " << jobs;
    EXPECT_TRUE(run.Errors == expected.Errors) << "-j " << jobs;
  }
}

// The built program: a default run and -j 3 against -j 1, input from a file and a pipe.
TEST(BatchJobs, TheProgramGivesTheSameBytesOnEveryJobCount) {
  const std::string input = MixedInput(20000, 300000);
  ProgramOptions sequential;
  sequential.Arguments = {"-j", "1"};
  const ProgramRun expected = RunExprasm(input, sequential);
  ASSERT_EQ(expected.ExitStatus, 1);
  ASSERT_GT(expected.Output.size(), 4u << 20);

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"-j", "3"}, {"--jobs=8"}, {"-j2"}}) {
    ProgramOptions options;
    options.Arguments = arguments;
    const ProgramRun run = RunExprasm(input, options);
    const std::string where = arguments.empty() ? "default" : arguments.back();
    EXPECT_EQ(run.ExitStatus, 1) << where;
    EXPECT_TRUE(run.Output == expected.Output) << where;
    EXPECT_TRUE(run.Errors == expected.Errors) << where;
  }
}

}  // namespace
}  // namespace exprasm::testing
