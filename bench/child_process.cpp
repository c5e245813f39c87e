// Child processes for the end-to-end benchmarks: fork, redirect, exec, and wait4 for the
// CPU time; forkpty for a terminal.
#include "bench/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace exprasm::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Runs in the forked child only. The pointers in args borrow from argv, and the closing null is
// what execvp needs to find the end. A name without a slash, such as "cat", is looked up in PATH.
// execvp returns only on failure; _exit then ends the child without flushing the stdio buffers it
// inherited from the parent, which would write their contents twice.
[[noreturn]] void ExecOrDie(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Also for the child only, hence _exit rather than an exception: status 126 tells a file that did
// not open from the 127 of a failed exec. The mode 0644 counts only when flags has O_CREAT.
void OpenOn(int fd, const std::string& path, int flags) {
  const int opened = open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
  if (opened < 0) _exit(126);
  dup2(opened, fd);
  close(opened);
}

RunTimes Reap(pid_t pid, Clock::time_point start, Clock::time_point* end) {
  RunTimes times;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so the CPU time and peak memory of one run don't
  // mix with those of earlier runs, as getrusage totals over all children would.
  wait4(pid, &status, 0, &usage);
  const Clock::time_point stop = Clock::now();
  times.WallSeconds = Seconds((end != nullptr ? *end : stop) - start);
  times.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // A child ended by a signal has no exit code and gets -1; a failed exec arrives as the ordinary
  // status 127.
  times.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  times.PeakKilobytes = usage.ru_maxrss;
  return times;
}

}  // namespace

RunTimes RunWithFiles(const std::vector<std::string>& argv, const std::string& input,
                      const std::string& output, const std::string& error) {
  // Taken before the fork, so the wall time includes process creation and exec.
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    OpenOn(STDIN_FILENO, input, O_RDONLY);
    OpenOn(STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC);
    OpenOn(STDERR_FILENO, error, O_WRONLY | O_CREAT | O_TRUNC);
    ExecOrDie(argv);
  }
  return Reap(pid, start, nullptr);
}

pid_t StartOnTerminal(const std::vector<std::string>& argv, int& master) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    // Changed after the fork, so the benchmark's own environment stays as it was.
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ExecOrDie(argv);
  }
  return pid;
}

RunTimes RunOnTerminalUntil(const std::vector<std::string>& argv, const std::string& marker,
                            const std::string& quit) {
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t pid = StartOnTerminal(argv, master);
  std::string seen;
  Clock::time_point arrived = start;
  bool found = false;
  const Clock::time_point deadline = start + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    pollfd ready{master, POLLIN, 0};
    // The 100 ms limit lets the loop look at the deadline again even when the program writes
    // nothing.
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // the program has ended (EIO on Linux)
    seen.append(buffer, static_cast<std::size_t>(got));
    // Searches all the text so far, since a marker may be split between two reads.
    if (!marker.empty() && seen.find(marker) != std::string::npos) {
      arrived = Clock::now();
      found = true;
      break;
    }
  }
  if (marker.empty()) {
    arrived = Clock::now();
    found = true;
  }
  if (found && !quit.empty()) (void)!write(master, quit.data(), quit.size());
  // Keep draining so that the program's last writes never block; give it a second.
  const Clock::time_point give_up = Clock::now() + std::chrono::seconds(1);
  int status = 0;
  // WNOHANG gives 0 while the child runs, so the loop alternates between checking for its end and
  // emptying the terminal. The call that returns the pid has also reaped it.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > give_up) kill(pid, SIGKILL);
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 10) > 0) {
      char buffer[4096];
      // After a hang-up poll returns at once and read fails; the short sleep keeps this from being
      // a busy loop.
      if (read(master, buffer, sizeof buffer) <= 0) usleep(1000);
    }
  }
  close(master);
  RunTimes times;
  // CpuSeconds and PeakKilobytes keep their zeros here, because waitpid reports no usage.
  times.WallSeconds = found ? Seconds(arrived - start) : -1;
  times.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return times;
}

// The same name gives the same path throughout a process. With TMPDIR unset or empty and process
// id 4711, "out.asm" becomes "/tmp/exprasm-bench-4711-out.asm".
std::string TemporaryPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/exprasm-bench-" +
         std::to_string(getpid()) + "-" + name;
}

}  // namespace exprasm::bench
