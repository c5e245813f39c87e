// Batch mode at the limits of its resources: memory that runs out in any thread, and
// threads that cannot be started, end in the report or in fewer jobs, never in an abort;
// a standard error that cannot be written loses its text, not standard output's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/batch/run_program.hpp"

namespace exprasm::testing {
namespace {

// Lines without messages, so that the status tells a failure; ABS labels in every chunk.
std::string UnflaggedLines(int count) {
  const char* kLines[] = {"abs(a%)+b%*c%\n", "x%^y%-z%\n", "(a&+b&)*abs(c&)\n", "a?<b?\n"};
  std::string input;
  for (int i = 0; i < count; ++i)
    input += kLines[i % 4];
  return input;
}

// The end of a text, for a failure's message.
std::string Tail(const std::string& text) {
  return text.substr(text.size() > 200 ? text.size() - 200 : 0);
}

// Under limits of the address space from too small to start with to enough for every job,
// with the default jobs and with more jobs than cores: the run either gives every byte of
// the run without a limit, or stops with the report for exhausted memory after a part of
// them, and never aborts.
TEST(ResourceLimits, ExhaustedMemoryIsTheReportInEveryThread) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#endif
  const std::string input = UnflaggedLines(60000);
  const ProgramRun unlimited = RunExprasm(input);
  ASSERT_EQ(unlimited.ExitStatus, 0);
  ASSERT_NE(unlimited.Output.find("AbsDone30000:"), std::string::npos);
  int reports = 0, whole = 0;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"-j", "64"}}) {
    for (long megabytes : {8, 12, 16, 20, 24, 32, 48, 64, 96, 128, 256, 512, 1024}) {
      for (int attempt = 0; attempt < 3; ++attempt) {
        ProgramOptions options;
        options.Arguments = arguments;
        options.MemoryLimit = megabytes << 20;
        const ProgramRun run = RunExprasm(input, options);
        SCOPED_TRACE(std::to_string(megabytes) + " MB, " + std::to_string(arguments.size()) +
                     " arguments");
        ASSERT_EQ(run.Signal, 0) << Tail(run.Errors);
        if (run.ExitStatus == 0) {
          ++whole;
          EXPECT_TRUE(run.Output == unlimited.Output);
          EXPECT_TRUE(run.Errors == unlimited.Errors);
          continue;
        }
        ++reports;
        ASSERT_EQ(run.ExitStatus, 1);
        EXPECT_TRUE(run.Errors.ends_with("OUT OF MEMORY !: Reboot \n")) << Tail(run.Errors);
        // What was written before is the start of the text, unharmed.
        EXPECT_TRUE(unlimited.Output.starts_with(run.Output));
      }
    }
  }
  // Both ends of the range are met: the limits span the failure and the success.
  EXPECT_GT(reports, 0);
  EXPECT_GT(whole, 0);
}

// Standard error full, closed, or over the limit of a file's size: nothing more is written
// to it, standard output still gets every byte, and the status is 1.
TEST(ResourceLimits, AFailingStandardErrorLosesOnlyItsOwnText) {
  const std::string input = UnflaggedLines(20000);
  const ProgramRun unlimited = RunExprasm(input);
  ASSERT_EQ(unlimited.ExitStatus, 0);
  ASSERT_GT(unlimited.Errors.size(), 200000u);
  struct Case {
    const char* Name;
    const char* ErrorPath;
    bool Closed;
    long SizeLimit;  // standard output then goes to /dev/null, which has no size
  };
  const Case kCases[] = {
      {"Full", "/dev/full", false, 0},
      {"Closed", "", true, 0},
      {"OverTheSizeLimit", "", false, 100000},
  };
  for (const Case& c : kCases) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-j", "1"}}) {
      SCOPED_TRACE(std::string(c.Name) + (arguments.empty() ? "" : " -j 1"));
      ProgramOptions options;
      options.Arguments = arguments;
      options.ErrorPath = c.ErrorPath;
      options.ErrorsClosed = c.Closed;
      options.FileSizeLimit = c.SizeLimit;
      if (c.SizeLimit > 0) options.OutputPath = "/dev/null";
      const ProgramRun run = RunExprasm(input, options);
      EXPECT_EQ(run.Signal, 0);
      EXPECT_EQ(run.ExitStatus, 1);
      if (c.SizeLimit > 0) {
        // What fitted was written, and nothing after the first failure.
        EXPECT_EQ(run.Errors.size(), static_cast<std::size_t>(c.SizeLimit));
        EXPECT_TRUE(unlimited.Errors.starts_with(run.Errors));
      } else {
        EXPECT_TRUE(run.Output == unlimited.Output);
      }
    }
  }
}

}  // namespace
}  // namespace exprasm::testing
