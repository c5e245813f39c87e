// Running a program for the end-to-end benchmarks: with its standard streams on files, or
// on a pseudo-terminal, timed on the wall clock and by the CPU time it used.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace exprasm::bench {

struct RunTimes {
  double WallSeconds = 0;
  double CpuSeconds = 0;   // user and system time of the child
  int Status = -1;         // exit status, or -1 when it did not exit normally
  long PeakKilobytes = 0;  // the child's peak resident memory
};

// Runs `argv` with standard input, output and error on the given files (empty: /dev/null)
// and waits for it.
RunTimes RunWithFiles(const std::vector<std::string>& argv, const std::string& input,
                      const std::string& output, const std::string& error);

// Starts `argv` on a new 80x25 pseudo-terminal (TERM=xterm-256color, LC_ALL=C.UTF-8, no
// desktop display, so that no clipboard tool runs) and returns its process id, with the
// terminal's master side in `master`; throws when the terminal cannot be made.
pid_t StartOnTerminal(const std::vector<std::string>& argv, int& master);

// Starts `argv` on a new 80x25 pseudo-terminal (TERM=xterm-256color) and reads what it
// writes until `marker` has arrived, or to its end when `marker` is empty. The time is that
// of the arrival; then `quit` is typed and the program waited for (killed after a second).
RunTimes RunOnTerminalUntil(const std::vector<std::string>& argv, const std::string& marker,
                            const std::string& quit);

// A file name under the system's temporary directory, unique to this process.
std::string TemporaryPath(const std::string& name);

}  // namespace exprasm::bench
