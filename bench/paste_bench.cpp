// A paste of 1 MB into the input box on a pseudo-terminal: from the first byte of the paste
// until the field shows its end, against a shell's `head` taking the same bytes in raw mode
// on its own terminal, side by side in each iteration. Target: under 1 s for exprasm.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_options.hpp"
#include "bench/child_process.hpp"

namespace exprasm::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The text of the paste; its end is what the field shows when all of it is in.
std::string PasteText() {
  std::string text;
  while (text.size() < (1u << 20))
    text += "abcdefghijklmnopqrstuvwxyz";
  return text + "+end%";
}

// Starts `argv` on an 80x25 terminal, waits for `ready`, pastes `text` and returns the
// seconds from the start of the paste until `done` arrived (negative on failure). The
// program is then killed.
double TimePaste(const std::vector<std::string>& argv, const std::string& ready,
                 const std::string& text, const std::string& done) {
  int master = -1;
  pid_t pid = -1;
  try {
    pid = StartOnTerminal(argv, master);
  } catch (const std::runtime_error&) {
    return -1;
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  std::string output;
  std::size_t sent = 0;
  bool pasting = false;
  Clock::time_point start;
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  double seconds = -1;
  while (Clock::now() < deadline) {
    if (!pasting && output.find(ready) != std::string::npos) {
      pasting = true;
      output.clear();
      start = Clock::now();
    }
    if (pasting && output.find(done) != std::string::npos) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    pollfd p{master, static_cast<short>(POLLIN | (pasting && sent < text.size() ? POLLOUT : 0)), 0};
    if (poll(&p, 1, 100) <= 0) continue;
    if ((p.revents & POLLIN) != 0) {
      char buffer[65536];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      if (n == 0 || (n < 0 && errno == EIO)) break;
    }
    if ((p.revents & POLLOUT) != 0 && sent < text.size()) {
      const ssize_t n = write(master, text.data() + sent, text.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return seconds;
}

void BM_PasteOneMegabyteIntoTheField(benchmark::State& state) {
  const std::string text = PasteText();
  const std::string headTakes = "stty raw -echo; echo READY; head -c " +
                                std::to_string(text.size()) + " >/dev/null; echo DONE";
  double programTime = 0, headTime = 0;
  while (state.KeepRunning()) {
    // The field is drawn once the paste is in; its last character, the only "%", marks it.
    const double program = TimePaste({ProgramPath()}, "\x1b[?25h", text, "%");
    const double head = TimePaste({"/bin/sh", "-c", headTakes}, "READY", text, "DONE");
    if (program < 0 || head < 0) {
      state.SkipWithError("the paste was not taken");
      break;
    }
    state.SetIterationTime(program);
    programTime += program;
    headTime += head;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["head_ms"] = 1e3 * headTime / runs;
  state.counters["x_head"] = programTime / headTime;
}
BENCHMARK(BM_PasteOneMegabyteIntoTheField)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace exprasm::bench
