// Batch mode and its streams: a reader of standard output that goes, the failures of
// the streams and their codes, a non-blocking standard input, how often it writes, and
// that it answers each line before it waits for the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "tests/batch/run_program.hpp"

namespace exprasm::testing {
namespace {

const std::string kSumLine = "a%+b%*3%\n";
const std::string kSumOutput =
    "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%\r\n"
    "! ADD   AX, BX\r\n";
const std::string kSumErrors =
    " Infix Notion = A% + B% * 3% : \n"
    " Reverse Polish Notion = A% B% 3% * + \n";

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i)
    all += text;
  return all;
}

// A reader that has gone ends the run as it ends the standard tools: killed by SIGPIPE,
// with no report, whether it went before the first write or later.
struct BrokenPipeCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::size_t BytesRead;
};

void PrintTo(const BrokenPipeCase& c, std::ostream* os) {
  *os << c.Name;
}

class BrokenPipes : public ::testing::TestWithParam<BrokenPipeCase> {};

TEST_P(BrokenPipes, EndTheRunAsSigpipeDoesWithoutAReport) {
  ProgramOptions options;
  options.Arguments = GetParam().Arguments;
  options.Output = OutputKind::kClosedPipe;
  options.OutputBytesRead = GetParam().BytesRead;
  const ProgramRun run = RunExprasm(Repeated(kSumLine, 20000), options);
  EXPECT_EQ(run.Signal, SIGPIPE) << "exit status " << run.ExitStatus;
  EXPECT_EQ(run.Errors.find("error "), std::string::npos) << run.Errors.substr(0, 200);
  EXPECT_EQ(run.Errors.find("exprasm:"), std::string::npos) << run.Errors.substr(0, 200);
}

const BrokenPipeCase kBrokenPipeCases[] = {
    {"ReaderGoneAtOnce", {}, 0},
    {"ReaderGoneAfterTheFirstLine", {}, 100},
    {"ReaderGoneSequential", {"-j", "1"}, 100},
    {"ReaderGoneBeforeTheVersion", {"--version"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Batch, BrokenPipes, ::testing::ValuesIn(kBrokenPipeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A failing stream is a run-time failure with the code of its cause, reported on
// standard error after what was shown before it; a closed standard input is no input.
struct StreamCase {
  const char* Name;
  InputKind Input;
  OutputKind Output;
  std::string OutputPath;
  std::string ErrorsEnd;
  int ExitStatus;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
  *os << c.Name;
}

class StreamFailures : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamFailures, GiveTheirCodes) {
  const StreamCase& c = GetParam();
  for (const char* jobs : {"1", "4"}) {
    ProgramOptions options;
    options.Arguments = {"-j", jobs};
    options.Input = c.Input;
    options.Output = c.Output;
    options.OutputPath = c.OutputPath;
    const ProgramRun run = RunExprasm(Repeated(kSumLine, 3), options);
    EXPECT_EQ(run.ExitStatus, c.ExitStatus) << "-j " << jobs;
    ASSERT_GE(run.Errors.size(), c.ErrorsEnd.size()) << "-j " << jobs << ": " << run.Errors;
    EXPECT_EQ(run.Errors.substr(run.Errors.size() - c.ErrorsEnd.size()), c.ErrorsEnd)
        << "-j " << jobs;
  }
}

const StreamCase kStreamCases[] = {
    {"FullDisk", InputKind::kFile, OutputKind::kFile, "/dev/full",
     Repeated(kSumErrors, 3) + "error  61 \nERROR is Disk Full\n 61 \n", 1},
    {"ClosedStandardOutput", InputKind::kFile, OutputKind::kClosed, "",
     Repeated(kSumErrors, 3) + "error  109 \n 109 \n", 1},
    {"DirectoryAsStandardInput", InputKind::kDirectory, OutputKind::kFile, "",
     "error  75 \nERROR is Path File Access Error\n 75 \n", 1},
    {"ClosedStandardInputIsEmpty", InputKind::kClosed, OutputKind::kFile, "", "", 0},
};

INSTANTIATE_TEST_SUITE_P(Batch, StreamFailures, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(BatchStreams, DirectoryAsStandardInputWritesNothingElse) {
  ProgramOptions options;
  options.Input = InputKind::kDirectory;
  const ProgramRun run = RunExprasm("", options);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, "error  75 \nERROR is Path File Access Error\n 75 \n");
}

// An input that is empty now and then is waited for, not a failure.
TEST(BatchStreams, NonBlockingStandardInputIsWaitedFor) {
  for (const char* jobs : {"1", "3"}) {
    ProgramOptions options;
    options.Arguments = {"-j", jobs};
    options.Input = InputKind::kNonBlockingPipe;
    const ProgramRun run = RunExprasm(Repeated(kSumLine, 40), options);
    EXPECT_EQ(run.ExitStatus, 0) << "-j " << jobs << ": " << run.Errors.substr(0, 300);
    EXPECT_TRUE(run.Output == Repeated(kSumOutput, 40)) << "-j " << jobs;
    EXPECT_TRUE(run.Errors == Repeated(kSumErrors, 40)) << "-j " << jobs;
  }
}

// A terminal on standard error, as in "exprasm < exprs.txt > out.asm", does not make
// either stream a write per line: a thousand lines take a few writes of large blocks.
TEST(BatchStreams, AThousandLinesTakeAFewWritesWithStandardErrorOnATerminal) {
  for (const char* jobs : {"1", "4"}) {
    ProgramOptions options;
    options.Arguments = {"-j", jobs};
    options.ErrorsOnTerminal = true;
    const ProgramRun run = RunExprasm(Repeated(kSumLine, 1000), options);
    EXPECT_EQ(run.ExitStatus, 0) << "-j " << jobs;
    EXPECT_TRUE(run.Output == Repeated(kSumOutput, 1000)) << "-j " << jobs;
    std::string shown = run.Errors;
    std::erase(shown, '\r');  // the terminal's line discipline sends CR LF
    EXPECT_TRUE(shown == Repeated(kSumErrors, 1000)) << "-j " << jobs;
    if (run.WriteCalls < 0) GTEST_SKIP() << "no write count in /proc";
    // About 70 KB of screen lines and 90 KB of text: a few blocks each.
    EXPECT_GT(run.WriteCalls, 0);
    EXPECT_LE(run.WriteCalls, 20) << "-j " << jobs;
  }
}

// A person typing into a pipe sees each answer before typing the next line: the output
// is flushed whenever the program would wait for input.
TEST(BatchStreams, EachLineIsAnsweredBeforeTheNextArrives) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    for (int fd : {in[0], in[1], out[0], out[1], null})
      ::close(fd);
    ::execl(EXPRASM_PATH, EXPRASM_PATH, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(::write(in[1], kSumLine.data(), kSumLine.size()),
              static_cast<ssize_t>(kSumLine.size()));
    std::string answer;
    while (answer.size() < kSumOutput.size()) {
      pollfd ready{out[0], POLLIN, 0};
      ASSERT_GT(::poll(&ready, 1, 5000), 0) << "no answer to line " << i + 1 << ": " << answer;
      char bytes[256];
      const ssize_t n = ::read(out[0], bytes, sizeof bytes);
      ASSERT_GT(n, 0);
      answer.append(bytes, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(answer, kSumOutput) << "line " << i + 1;
  }
  ::close(in[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(out[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace exprasm::testing
