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

TEST(CommandLine, HelpGoesToStandardOutput) {
  ProgramRun run = RunWith({"--help"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Output.rfind("Usage: exprasm", 0), 0u) << run.Output;
  EXPECT_NE(run.Output.find("exprasm < FILE"), std::string::npos);
  EXPECT_EQ(run.Errors, "");
}

TEST(CommandLine, VersionGoesToStandardOutput) {
  ProgramRun run = RunWith({"--version"});
  EXPECT_EQ(run.ExitStatus, 0);
  EXPECT_EQ(run.Output, "exprasm " EXPRASM_VERSION "\n");
  EXPECT_EQ(run.Errors, "");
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
    {"FileName", {"exprs.txt"}, "exprasm: unknown argument 'exprs.txt'\n"},
    {"HelpWithMore", {"--help", "x"}, "exprasm: --help takes no further arguments\n"},
    // An argument cannot put a control sequence on the user's terminal.
    {"ControlBytesEscaped",
     {"\x1B]52;c;AAAA\x07"},
     "exprasm: unknown argument '\\x1B]52;c;AAAA\\x07'\n"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, UsageErrors, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace exprasm::testing
