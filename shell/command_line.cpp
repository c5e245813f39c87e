// The command line. exprasm takes no arguments for its work; the two it knows answer a
// question and end, and anything else is a usage error.
#include "shell/command_line.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/exact_output.hpp"
#include "shell/batch_mode.hpp"
#include "shell/interactive.hpp"

namespace exprasm {

namespace {

constexpr std::string_view kUsage =
    "Usage: exprasm              compile expressions typed into the input box\n"
    "       exprasm < FILE       compile every line of FILE, one expression a line\n"
    "       exprasm --help       show this text\n"
    "       exprasm --version    show the version\n"
    "\n"
    "The generated assembly text goes to standard output; redirect it to keep it.\n"
    "Interactive keys: Enter, Ctrl+F10 or Alt+F10 compile the line, Esc ends.\n"
    "Exit status: 0 all compiled, 1 an expression rejected or a run-time failure,\n"
    "2 usage error or no terminal for the interactive mode.\n";

constexpr std::string_view kVersion = "exprasm " EXPRASM_VERSION "\n";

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

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // The one place where SIGPIPE is ignored, for both modes: a reader that has gone makes a
  // write fail with EPIPE instead of ending the program. A file-size limit likewise makes a
  // write fail with EFBIG (reported as a full disk) instead of killing the program.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc <= 1) return ::isatty(STDIN_FILENO) ? RunInteractive() : RunBatch();
  const std::string_view argument = argv[1];
  if (argc == 2 && argument == "--help") return WriteAll(STDOUT_FILENO, kUsage) == 0 ? 0 : 1;
  if (argc == 2 && argument == "--version") return WriteAll(STDOUT_FILENO, kVersion) == 0 ? 0 : 1;
  const bool known = argument == "--help" || argument == "--version";
  std::string message = known ? "exprasm: " + Shown(argument) + " takes no further arguments\n"
                              : "exprasm: unknown argument '" + Shown(argument) + "'\n";
  message += kUsage;
  WriteAll(STDERR_FILENO, message);
  return 2;
}

}  // namespace exprasm
