// Starts build/exprasm in a new session (so it has no controlling terminal) with its
// three standard streams set up by the test, and collects what it wrote.
#include "tests/batch/run_program.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace exprasm::testing {

namespace {

std::string TempPath(const char* what) {
  std::string pattern = std::string("/tmp/exprasm-batch-") + what + "-XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  return pattern;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace

ProgramRun RunExprasm(const std::string& input, const ProgramOptions& options) {
  const std::string inputPath = TempPath("in");
  const std::string errorPath = TempPath("err");
  const std::string outputPath = options.OutputPath.empty() ? TempPath("out") : options.OutputPath;
  WriteFile(inputPath, input);

  int pipeFds[2] = {-1, -1};
  if (options.Input == InputKind::kPipe && ::pipe(pipeFds) != 0) {
    throw std::runtime_error("pipe failed");
  }

  std::vector<std::string> arguments = {EXPRASM_PATH};
  arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::setsid();
    int in = options.Input == InputKind::kPipe ? pipeFds[0] : ::open(inputPath.c_str(), O_RDONLY);
    int out = ::open(outputPath.c_str(), O_WRONLY | O_TRUNC);
    int err = ::open(errorPath.c_str(), O_WRONLY | O_TRUNC);
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (options.Input == InputKind::kPipe) ::close(pipeFds[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  std::thread feeder;
  if (options.Input == InputKind::kPipe) {
    ::close(pipeFds[0]);
    // Fed in small pieces so that lines arrive split across reads.
    feeder = std::thread([fd = pipeFds[1], &input] {
      std::size_t at = 0;
      while (at < input.size()) {
        std::size_t piece = std::min<std::size_t>(7, input.size() - at);
        ssize_t written = ::write(fd, input.data() + at, piece);
        if (written <= 0) break;
        at += static_cast<std::size_t>(written);
      }
      ::close(fd);
    });
  }

  int status = 0;
  ::waitpid(child, &status, 0);
  if (feeder.joinable()) feeder.join();

  ProgramRun run;
  run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (options.OutputPath.empty()) run.Output = ReadFile(outputPath);
  run.Errors = ReadFile(errorPath);
  ::unlink(inputPath.c_str());
  ::unlink(errorPath.c_str());
  if (options.OutputPath.empty()) ::unlink(outputPath.c_str());
  return run;
}

}  // namespace exprasm::testing
