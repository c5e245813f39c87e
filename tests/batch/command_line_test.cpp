// The command line of the built program: the two questions it answers and the usage error.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/batch/run_program.hpp"

namespace exprasm::testing {
namespace {

ProgramRun RunWith(std::vector<std::string> arguments) {
  ProgramOptions options;
  options.Arguments = std::move(arguments);
  return RunExprasm("a%+b%\n", options);
}

// The short and the long form of each question give the same answer.
TEST(CommandLine, HelpGoesToStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    ProgramRun run = RunWith({option});
    EXPECT_EQ(run.ExitStatus, 0) << option;
    EXPECT_EQ(run.Output.rfind("Usage: exprasm", 0), 0u) << option << ": " << run.Output;
    EXPECT_NE(run.Output.find("exprasm [OPTION]... [FILE]..."), std::string::npos) << option;
    EXPECT_NE(run.Output.find("-j, --jobs=N"), std::string::npos) << option;
    EXPECT_NE(run.Output.find("-o, --output=FILE"), std::string::npos) << option;
    EXPECT_EQ(run.Errors, "") << option;
  }
}

TEST(CommandLine, VersionGoesToStandardOutput) {
  for (const char* option : {"--version", "-V"}) {
    ProgramRun run = RunWith({option});
    EXPECT_EQ(run.ExitStatus, 0) << option;
    EXPECT_EQ(run.Output, "exprasm " EXPRASM_VERSION "\n") << option;
    EXPECT_EQ(run.Errors, "") << option;
  }
}

// An answer that cannot be written is a run-time failure like any other, with its report.
TEST(CommandLine, AnAnswerThatCannotBeWrittenIsReported) {
  struct Case {
    OutputKind Output;
    const char* Path;
    const char* Report;
  };
  const Case kCases[] = {
      {OutputKind::kClosed, "", "error  109 \n 109 \n"},
      {OutputKind::kFile, "/dev/full", "error  61 \nERROR is Disk Full\n 61 \n"},
  };
  for (const Case& c : kCases) {
    for (const char* option : {"--help", "-V"}) {
      ProgramOptions options;
      options.Arguments = {option};
      options.Output = c.Output;
      options.OutputPath = c.Path;
      const ProgramRun run = RunExprasm("", options);
      EXPECT_EQ(run.ExitStatus, 1) << option << " " << c.Report;
      EXPECT_EQ(run.Errors, c.Report) << option;
    }
  }
}

// Every form of the job count runs batch mode as without it.
TEST(CommandLine, JobCountsInEveryForm) {
  for (std::vector<std::string> arguments : {std::vector<std::string>{"-j", "1"},
                                             {"-j3"},
                                             {"--jobs=2"},
                                             {"--jobs", "16"},
                                             {"-j", "1024"}}) {
    ProgramRun run = RunWith(arguments);
    EXPECT_EQ(run.ExitStatus, 0) << arguments[0];
    EXPECT_EQ(run.Output, "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n") << arguments[0];
  }
}

struct UsageErrorCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string FirstLine;
};

// Test names stay readable: a case prints as its name.
void PrintTo(const UsageErrorCase& c, std::ostream* os) {
  *os << c.Name;
}

class UsageErrors : public ::testing::TestWithParam<UsageErrorCase> {};

// Nothing is compiled: standard input is not read and standard output stays empty.
TEST_P(UsageErrors, GiveTheUsageOnStandardErrorAndStatusTwo) {
  ProgramRun run = RunWith(GetParam().Arguments);
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors.substr(0, run.Errors.find('\n') + 1), GetParam().FirstLine);
  EXPECT_NE(run.Errors.find("Usage: exprasm"), std::string::npos);
}

const UsageErrorCase kUsageErrors[] = {
    {"UnknownOption", {"--frobnicate"}, "exprasm: unknown argument '--frobnicate'\n"},
    {"OutputMissing", {"-o"}, "exprasm: -o needs a file name\n"},
    {"OutputEmpty", {"--output="}, "exprasm: --output= needs a file name\n"},
    {"HelpWithMore", {"--help", "x"}, "exprasm: --help takes no further arguments\n"},
    {"ShortVersionWithMore", {"-j", "2", "-V"}, "exprasm: -V takes no further arguments\n"},
    {"JobsMissing", {"-j"}, "exprasm: -j needs a number of jobs\n"},
    {"JobsZero", {"-j", "0"}, "exprasm: -j needs a whole number from 1 to 1024, not '0'\n"},
    {"JobsTooMany",
     {"--jobs=1025"},
     "exprasm: --jobs needs a whole number from 1 to 1024, not '1025'\n"},
    {"JobsNotANumber", {"-jx"}, "exprasm: -j needs a whole number from 1 to 1024, not 'x'\n"},
    {"JobsEmpty", {"--jobs="}, "exprasm: --jobs needs a whole number from 1 to 1024, not ''\n"},
    // An argument cannot put a control sequence on the user's terminal.
    {"ControlBytesEscaped",
     {"-\x1B]52;c;AAAA\x07"},
     "exprasm: unknown argument '-\\x1B]52;c;AAAA\\x07'\n"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, UsageErrors, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace exprasm::testing
