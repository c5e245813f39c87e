// Batch mode over the files of the command line: read in order as one run, standard input
// among them as "-", the ones that cannot be read named, the text into -o's file, and the
// screen lines left out with -q.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/line_generator.hpp"
#include "tests/batch/run_program.hpp"

namespace exprasm::testing {
namespace {

// What each of the test's expressions gives standard output and standard error.
const std::string kSumOutput = "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n";
const std::string kSumScreen =
    " Infix Notion = A% + B% : \n"
    " Reverse Polish Notion = A% B% + \n";
std::string AbsOutput(int label) {
  const std::string done = "AbsDone" + std::to_string(label);
  return "\r\n\r\n! MOV  AX, A%\r\n! CMP  AX,0\r\n! JG  " + done + "\r\n! NEG  AX\r\n" + done +
         ":\r\n";
}
const std::string kAbsScreen =
    " Infix Notion = ABS ( A% ) : \n"
    " Reverse Polish Notion = A% ABS \n";
const std::string kMismatchOutput = "\r\n\r\n";
const std::string kMismatchScreen =
    " Infix Notion = A% + B& : \n"
    " Reverse Polish Notion = A% B& + Error !:Varables must be of the same type\n";
std::string MismatchNamed(const std::string& place) {
  return place + "Error !:Varables must be of the same type\n";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A directory with the input files: sum.txt, abs.txt (its last line without LF), bad.txt
// (its first line a sum, its second a type mismatch) and the directory sub.
class InputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/exprasm-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Write("sum.txt", "a%+b%\n");
    Write("abs.txt", "abs(a%)");
    Write("bad.txt", "a%+b%\r\na%+b&\n");
    Write("marked.txt",
          "\xEF\xBB\xBF"
          "a%+b%\r\n");  // as editors on Windows save it
    ASSERT_EQ(::mkdir((dir_ + "/sub").c_str(), 0700), 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir_ + "/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  ProgramRun Run(const std::vector<std::string>& arguments, const std::string& input,
                 InputKind kind = InputKind::kFile) {
    ProgramOptions options;
    options.Arguments = arguments;
    options.Input = kind;
    options.Directory = dir_;
    return RunExprasm(input, options);
  }

  std::string dir_;
};

struct FilesCase {
  const char* Name;
  std::vector<std::string> Arguments;
  std::string Input;  // standard input
  int Status;
  std::string Output;
  std::string Errors;
};

TEST_F(InputFiles, CommandLinesGiveTheirStatusAndStreams) {
  const std::string missing = "exprasm: missing.txt: No such file or directory\n";
  const FilesCase kCases[] = {
      {"OneFile", {"sum.txt"}, "", 0, kSumOutput, kSumScreen},
      {"StandardInputAsWithoutFiles", {"-"}, "a%+b%\n", 0, kSumOutput, kSumScreen},
      // The ABS labels go on counting from file to file, and from file to standard input;
      // a last line without LF counts.
      {"LabelsGoOn",
       {"abs.txt", "-", "abs.txt"},
       "abs(a%)\n",
       0,
       AbsOutput(1) + AbsOutput(2) + AbsOutput(3),
       kAbsScreen + kAbsScreen + kAbsScreen},
      {"EachFileCountsItsLines",
       {"bad.txt", "bad.txt"},
       "",
       1,
       kSumOutput + kMismatchOutput + kSumOutput + kMismatchOutput,
       kSumScreen + kMismatchScreen + MismatchNamed("bad.txt:2:3: ") + kSumScreen +
           kMismatchScreen + MismatchNamed("bad.txt:2:3: ")},
      {"QuietKeepsOnlyTheNamedLines",
       {"-q", "sum.txt", "bad.txt"},
       "",
       1,
       kSumOutput + kSumOutput + kMismatchOutput,
       MismatchNamed("bad.txt:2:3: ")},
      {"QuietLong", {"sum.txt", "--quiet"}, "", 0, kSumOutput, ""},
      // Every file may begin with a byte-order mark, and standard input too.
      {"ByteOrderMarks",
       {"marked.txt", "-", "marked.txt"},
       "\xEF\xBB\xBF"
       "a%+b%\n",
       0,
       kSumOutput + kSumOutput + kSumOutput,
       kSumScreen + kSumScreen + kSumScreen},
      // A file that cannot be read is named in its place, and the run goes on.
      {"MissingFile",
       {"sum.txt", "missing.txt", "abs.txt"},
       "",
       1,
       kSumOutput + AbsOutput(1),
       kSumScreen + missing + kAbsScreen},
      {"Directory",
       {"sub", "sum.txt"},
       "",
       1,
       kSumOutput,
       "exprasm: sub: Is a directory\n" + kSumScreen},
      {"OnlyMissing", {"-q", "missing.txt"}, "a%+b%\n", 1, "", missing},
      // After "--" an argument that begins with "-" is a file.
      {"OptionsEnd", {"--", "-q"}, "", 1, "", "exprasm: -q: No such file or directory\n"},
      // A name cannot put a control sequence on the terminal.
      {"NameEscaped",
       {"\x1B[2J.txt"},
       "",
       1,
       "",
       "exprasm: \\x1B[2J.txt: No such file or directory\n"},
      // The output file cannot be made: nothing is read, and the report gives its code.
      {"OutputNotMade",
       {"-o", "none/out.asm", "sum.txt"},
       "",
       1,
       "",
       "error  53 \nERROR is File Not Found\n 53 \n"},
      {"OutputIsADirectory",
       {"--output=sub", "sum.txt"},
       "",
       1,
       "",
       "error  75 \nERROR is Path File Access Error\n 75 \n"},
  };
  for (const FilesCase& c : kCases) {
    const ProgramRun run = Run(c.Arguments, c.Input);
    EXPECT_EQ(run.ExitStatus, c.Status) << c.Name;
    EXPECT_EQ(run.Output, c.Output) << c.Name;
    EXPECT_EQ(run.Errors, c.Errors) << c.Name;
  }
}

// -o writes the text to the file, created or emptied, in each of its forms, and standard
// output stays empty.
TEST_F(InputFiles, OutputGoesToTheNamedFile) {
  const std::vector<std::vector<std::string>> kForms = {
      {"-o", "out.asm", "sum.txt", "abs.txt"},
      {"sum.txt", "-oout.asm", "abs.txt"},
      {"--output=out.asm", "sum.txt", "abs.txt"},
      {"sum.txt", "abs.txt", "--output", "out.asm"},
  };
  for (const std::vector<std::string>& arguments : kForms) {
    Write("out.asm", std::string(100000, 'x'));  // emptied first
    const ProgramRun run = Run(arguments, "");
    EXPECT_EQ(run.ExitStatus, 0) << arguments[0];
    EXPECT_EQ(run.Output, "") << arguments[0];
    EXPECT_EQ(run.Errors, kSumScreen + kAbsScreen) << arguments[0];
    EXPECT_EQ(ReadFile(dir_ + "/out.asm"), kSumOutput + AbsOutput(1)) << arguments[0];
  }
}

// Any job count gives the bytes of one job, over files as over a pipe, with a line of
// megabytes among short ones and the labels going on from file to file.
TEST_F(InputFiles, EveryJobCountGivesTheBytesOfOne) {
  const std::string first = bench::LineGenerator::Lines(7, 3000);
  Write("first.txt", first);
  Write("second.txt", bench::LineGenerator::Lines(8, 2000) + bench::LineGenerator::Chain(300000) +
                          "\n" + bench::LineGenerator::Lines(9, 2000));
  const ProgramRun files = Run({"-j", "1", "first.txt", "second.txt"}, "");
  ASSERT_NE(files.Output.find("AbsDone"), std::string::npos);
  ASSERT_GT(files.Output.size(), std::size_t{1} << 20);
  const ProgramRun piped = Run({"-j", "1", "-", "second.txt"}, first);
  for (const char* jobs : {"2", "8", "64"}) {
    const ProgramRun many = Run({"-j", jobs, "first.txt", "second.txt"}, "");
    EXPECT_EQ(many.ExitStatus, files.ExitStatus) << jobs;
    EXPECT_TRUE(many.Output == files.Output) << jobs;
    EXPECT_TRUE(many.Errors == files.Errors) << jobs;
    const ProgramRun pipe = Run({"-j", jobs, "-", "second.txt"}, first, InputKind::kPipe);
    EXPECT_TRUE(pipe.Output == files.Output) << jobs;
    EXPECT_TRUE(pipe.Errors == piped.Errors) << jobs;
  }
}

// A write to the output file that fails is a run-time failure with its code.
TEST(OutputFile, AFailedWriteIsReported) {
  ProgramOptions options;
  options.Arguments = {"-o", "/dev/full"};
  const ProgramRun run = RunExprasm("a%+b%\n", options);
  EXPECT_EQ(run.ExitStatus, 1);
  EXPECT_EQ(run.Errors, kSumScreen + "error  61 \nERROR is Disk Full\n 61 \n");
}

}  // namespace
}  // namespace exprasm::testing
