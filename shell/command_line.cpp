// The command line. Files name batch mode's input; the two questions it knows answer and
// end, -o sends standard output's text to a file, -j and -q tune batch mode, and anything
// else is a usage error.
#include "shell/command_line.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/exact_output.hpp"
#include "platform/runtime_failure.hpp"
#include "shell/batch/batch_mode.hpp"
#include "shell/error_report.hpp"
#include "shell/interactive.hpp"

namespace exprasm {

namespace {

constexpr std::string_view kUsage =
    "Usage: exprasm [OPTION]... [FILE]...\n"
    "Compile the expressions typed into the input box, or every line of the FILEs,\n"
    "one expression a line (- or no FILE: standard input when it is not a terminal,\n"
    "as in exprasm < FILE).\n"
    "\n"
    "  -o, --output=FILE  write the generated text to FILE instead of standard output\n"
    "  -q, --quiet        leave the screen lines out of standard error\n"
    "  -j, --jobs=N       compile on N cores (default all; -j 1 one at a time)\n"
    "  -h, --help         show this text\n"
    "  -V, --version      show the version\n"
    "\n"
    "The generated assembly text goes to standard output; redirect it to keep it.\n"
    "Interactive keys: Enter, Ctrl+F10 or Alt+F10 compile the line, Esc ends.\n"
    "Batch mode names every line that was refused or got a message on standard\n"
    "error, as \"FILE:LINE:COLUMN: MESSAGE\" (<stdin> for standard input).\n"
    "Exit status: 0 all compiled, 1 a line refused or with a message, or a run-time\n"
    "failure; 2 usage error or no terminal for the interactive mode.\n";

constexpr std::string_view kVersion = "exprasm " EXPRASM_VERSION "\n";

// More jobs than this would only cost memory: every job holds a chunk of lines.
constexpr int kMostJobs = 1024;

// The argument as it may be shown on a terminal: printable ASCII as it is, every other
// byte as \xNN, so that an argument cannot smuggle a control sequence onto the screen.
std::string Shown(std::string_view argument) {
  std::string shown;
  for (char c : argument) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown.push_back(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

int UsageError(const std::string& message) {
  WriteAll(STDERR_FILENO, "exprasm: " + message + "\n" + std::string(kUsage));
  return 2;
}

// The answer to a question goes to standard output; a reader that has gone ends the run
// as it ends batch mode, and any other failure of the write is reported as batch mode
// reports its own.
int Answer(std::string_view text) {
  const int error = WriteAll(STDOUT_FILENO, text);
  if (error == EPIPE) EndByBrokenPipe();
  return error == 0 ? 0 : ReportFailureOnStandardError(FailureCode(error));
}

// A job count: a whole number from 1 to kMostJobs, nothing else in the text.
bool ParseJobs(std::string_view text, int& jobs) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || value < 1 || value > kMostJobs) return false;
  jobs = value;
  return true;
}

// Makes `path`, created or emptied, the program's standard output. False, with errno set,
// when it cannot be opened.
bool OpenOutput(const std::string& path) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  if (file < 0) return false;
  if (file == STDOUT_FILENO) {
    // Standard output was closed, and the file took its place: it must stay open.
    return ::fcntl(file, F_SETFD, 0) == 0;
  }
  const bool moved = ::dup2(file, STDOUT_FILENO) == STDOUT_FILENO;
  const int error = errno;
  ::close(file);
  errno = error;
  return moved;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // The one place where SIGPIPE is ignored, for both modes: a reader of standard output
  // that has gone shows as EPIPE on the write, which ends the run by EndByBrokenPipe
  // after the terminal has been given back. A file-size limit likewise makes a write fail
  // with EFBIG (reported as a full disk) instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  BatchOptions batch;
  std::optional<std::string> outputPath;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnd || argument == "-" || argument.empty() || argument[0] != '-') {
      batch.Files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnd = true;
      continue;
    }
    if (argument == "-q" || argument == "--quiet") {
      batch.Quiet = true;
      continue;
    }
    if (argument == "-o" || argument == "--output") {
      if (i + 1 >= argc) return UsageError(Shown(argument) + " needs a file name");
      outputPath = argv[++i];
      continue;
    }
    if (argument.rfind("--output=", 0) == 0 || argument.rfind("-o", 0) == 0) {
      const std::string_view path = argument.substr(argument[1] == 'o' ? 2 : 9);
      if (path.empty()) return UsageError(Shown(argument) + " needs a file name");
      outputPath = path;
      continue;
    }
    if (argument == "-h" || argument == "--help" || argument == "-V" || argument == "--version") {
      if (argc != 2) return UsageError(Shown(argument) + " takes no further arguments");
      return Answer(argument == "-h" || argument == "--help" ? kUsage : kVersion);
    }
    std::string_view count;
    std::string_view option = argument;
    if (argument == "-j" || argument == "--jobs") {
      if (i + 1 >= argc) return UsageError(Shown(argument) + " needs a number of jobs");
      count = argv[++i];
    } else if (argument.rfind("--jobs=", 0) == 0) {
      option = "--jobs";
      count = argument.substr(7);
    } else if (argument.rfind("-j", 0) == 0) {
      option = "-j";
      count = argument.substr(2);
    } else {
      return UsageError("unknown argument '" + Shown(argument) + "'");
    }
    if (!ParseJobs(count, batch.Jobs)) {
      return UsageError(std::string(option) + " needs a whole number from 1 to " +
                        std::to_string(kMostJobs) + ", not '" + Shown(count) + "'");
    }
  }
  if (outputPath && !OpenOutput(*outputPath)) {
    return ReportFailureOnStandardError(FailureCode(errno));
  }
  if (batch.Files.empty() && ::isatty(STDIN_FILENO)) return RunInteractive();
  return RunBatch(batch);
}

}  // namespace exprasm
