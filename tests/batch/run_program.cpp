// Starts build/exprasm in a new session (so it has no controlling terminal) with its
// three standard streams set up by the test, and collects what it wrote.
#include "tests/batch/run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace exprasm::testing {

namespace {

// mkstemp replaces the X's inside `pattern` and creates the file, so the returned name already
// exists and is unique. The descriptor is closed at once because later steps reopen the file by
// name; the caller unlinks it.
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

// The write calls of a process that has ended but is not yet reaped.
long WriteCallsOf(pid_t pid) {
  // The file holds pairs such as "syscw: 12", so each pass of the loop takes one name and its
  // number. A file that cannot be opened, or has no such entry, gives -1.
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long value = 0;
  while (io >> name >> value) {
    if (name == "syscw:") return value;
  }
  return -1;
}

// Reads `fd` to its end (or error) into `out`.
void ReadToEnd(int fd, std::string& out) {
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      out.append(chunk, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the end, or EIO once the terminal's last writer has gone
    }
  }
}

}  // namespace

// Creates the files and pipes, forks, and in the child puts the chosen streams on descriptors 0 to
// 2 before execv. The parent then serves the pipes and the terminal from threads while it waits,
// and reads the files back once the child has ended.
ProgramRun RunExprasm(const std::string& input, const ProgramOptions& options) {
  const std::string inputPath = TempPath("in");
  const std::string errorPath = TempPath("err");
  const bool outputToFile = options.Output == OutputKind::kFile;
  const bool ownOutputFile = outputToFile && options.OutputPath.empty();
  const std::string outputPath = ownOutputFile ? TempPath("out") : options.OutputPath;
  WriteFile(inputPath, input);

  const bool inputPipe =
      options.Input == InputKind::kPipe || options.Input == InputKind::kNonBlockingPipe;
  // -1 marks an end that does not exist, so the closing loops below can run over every descriptor
  // whatever the options are.
  int inPipe[2] = {-1, -1};
  if (inputPipe && ::pipe(inPipe) != 0) throw std::runtime_error("pipe failed");
  if (options.Input == InputKind::kNonBlockingPipe) {
    // The flag belongs to the open file, which the program shares.
    ::fcntl(inPipe[0], F_SETFL, ::fcntl(inPipe[0], F_GETFL) | O_NONBLOCK);
  }
  int outPipe[2] = {-1, -1};
  if (options.Output == OutputKind::kClosedPipe && ::pipe(outPipe) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (options.Output == OutputKind::kClosedPipe && options.OutputBytesRead == 0) {
    // A reader that takes nothing is gone before the program starts, not at some moment
    // that races with its first write.
    ::close(outPipe[0]);
    outPipe[0] = -1;
  }
  int terminal = -1;
  int terminalSide = -1;
  if (options.ErrorsOnTerminal && ::openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr)) {
    throw std::runtime_error("openpty failed");
  }

  std::vector<std::string> arguments = {EXPRASM_PATH};
  arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
  // The pointers refer to the strings in `arguments`, which must not change from here until execv;
  // the null entry ends the list as execv requires.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    ::setsid();
    int in = -1;
    switch (options.Input) {
      case InputKind::kFile:
        in = ::open(inputPath.c_str(), O_RDONLY);
        break;
      case InputKind::kPipe:
      case InputKind::kNonBlockingPipe:
        in = inPipe[0];
        break;
      case InputKind::kDirectory:
        in = ::open("/", O_RDONLY | O_DIRECTORY);
        break;
      case InputKind::kClosed:
        in = ::open("/dev/null", O_RDONLY);
        break;
    }
    int out = options.Output == OutputKind::kClosedPipe ? outPipe[1]
              : outputToFile ? ::open(outputPath.c_str(), O_WRONLY | O_TRUNC)
                             : ::open("/dev/null", O_WRONLY);
    const std::string& errorFile = options.ErrorPath.empty() ? errorPath : options.ErrorPath;
    int err =
        options.ErrorsOnTerminal ? terminalSide : ::open(errorFile.c_str(), O_WRONLY | O_TRUNC);
    // _exit leaves without running the parent's exit handlers or flushing its copied stream
    // buffers. Status 126 tells a failed setup from 127, a failed execv.
    if (in < 0 || out < 0 || err < 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    // A closed stream first got a valid descriptor, so that the check above passes; only after the
    // dup2 calls is it taken away.
    if (options.Input == InputKind::kClosed) ::close(STDIN_FILENO);
    if (options.Output == OutputKind::kClosed) ::close(STDOUT_FILENO);
    if (options.ErrorsClosed) ::close(STDERR_FILENO);
    if (!options.Directory.empty() && ::chdir(options.Directory.c_str()) != 0) ::_exit(126);
    // Zero leaves a limit alone. Soft and hard limit get the same value, and both survive execv,
    // so they bind the program itself.
    const auto limit = [](int resource, long bytes) {
      const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      if (bytes > 0 && ::setrlimit(resource, &value) != 0) ::_exit(126);
    };
    limit(RLIMIT_AS, options.MemoryLimit);
    limit(RLIMIT_FSIZE, options.FileSizeLimit);
    // A write end of the input pipe left open here would keep the program from ever seeing the end
    // of its own input. Descriptors up to 2 are spared, since they are now the standard streams.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], terminal, terminalSide}) {
      if (fd > STDERR_FILENO) ::close(fd);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The parent drops the child's ends: with `terminalSide` still open here, the terminal's reader
  // would never get its EIO and the join below would hang.
  for (int fd : {inPipe[0], outPipe[1], terminalSide}) {
    if (fd >= 0) ::close(fd);
  }

  // Feeding runs beside the wait because a pipe holds a limited amount: writing a large input from
  // this thread could block before the child is waited for.
  std::thread feeder;
  if (inputPipe) {
    feeder = std::thread([fd = inPipe[1], &input, &options] {
      const bool pause = options.Input == InputKind::kNonBlockingPipe;
      std::size_t at = 0;
      while (at < input.size()) {
        // An input of 16 bytes goes out as 7, 7 and 2, or with pauses as 5, 5, 5 and 1.
        std::size_t piece = std::min<std::size_t>(pause ? 5 : 7, input.size() - at);
        ssize_t written = ::write(fd, input.data() + at, piece);
        if (written <= 0) break;
        at += static_cast<std::size_t>(written);
        if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ::close(fd);
    });
  }
  std::thread reader;
  if (options.Output == OutputKind::kClosedPipe && outPipe[0] >= 0) {
    reader = std::thread([fd = outPipe[0], limit = options.OutputBytesRead] {
      std::string taken;
      char chunk[4096];
      while (taken.size() < limit) {
        // The request never exceeds what is left of the limit: for 5000 bytes it asks for at most
        // 4096 first, then 904 if that came in full. Closing afterwards makes the program's later
        // writes fail.
        ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - taken.size()));
        if (n <= 0) break;
        taken.append(chunk, static_cast<std::size_t>(n));
      }
      ::close(fd);
    });
  }
  std::string terminalText;
  std::thread terminalReader;
  // The terminal is drained while the program runs, since its buffer is small and a full one would
  // block the program's writes.
  if (terminal >= 0)
    terminalReader = std::thread([terminal, &terminalText] { ReadToEnd(terminal, terminalText); });

  ProgramRun run;
  siginfo_t ended{};
  // WNOWAIT leaves the ended child unreaped, so its /proc entry still exists for WriteCallsOf; the
  // waitpid after it reaps the child and fetches the status.
  while (::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  run.WriteCalls = WriteCallsOf(child);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The threads use `input`, `options` and `terminalText` by reference, so they must end before
  // the text is read and before this function returns.
  if (feeder.joinable()) feeder.join();
  if (reader.joinable()) reader.join();
  if (terminalReader.joinable()) terminalReader.join();
  if (terminal >= 0) ::close(terminal);

  // A program killed by signal 9 gives ExitStatus -1 and Signal 9; one that exits with 1 gives 1
  // and 0.
  run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // With an OutputPath from the caller, Output stays empty. Likewise, an ErrorPath leaves the
  // temporary error file unused, so Errors is empty.
  if (ownOutputFile) run.Output = ReadFile(outputPath);
  run.Errors = options.ErrorsOnTerminal ? terminalText : ReadFile(errorPath);
  ::unlink(inputPath.c_str());
  ::unlink(errorPath.c_str());
  if (ownOutputFile) ::unlink(outputPath.c_str());
  return run;
}

}  // namespace exprasm::testing
