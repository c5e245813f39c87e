// Start-up on a pseudo-terminal: from the fork until the first full prompt has arrived,
// against the fork of /bin/true until its end, side by side in each iteration. The editor
// shows the cursor once the box, the prompt and the field are drawn, just before it waits
// for the first key, so the cursor-show sequence marks the full prompt.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_options.hpp"
#include "bench/child_process.hpp"

namespace exprasm::bench {
namespace {

constexpr char kCursorShown[] = "\x1b[?25h";

void BM_StartupToFirstPrompt(benchmark::State& state) {
  double programTime = 0, trueTime = 0;
  while (state.KeepRunning()) {
    const RunTimes program = RunOnTerminalUntil({ProgramPath()}, kCursorShown, "\x1b");
    const RunTimes baseline = RunOnTerminalUntil({"/bin/true"}, "", "");
    if (program.WallSeconds < 0 || baseline.Status != 0) {
      state.SkipWithError("no prompt from exprasm, or /bin/true failed");
      break;
    }
    state.SetIterationTime(program.WallSeconds);
    programTime += program.WallSeconds;
    trueTime += baseline.WallSeconds;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["true_us"] = 1e6 * trueTime / runs;
  state.counters["x_true"] = programTime / trueTime;
}
BENCHMARK(BM_StartupToFirstPrompt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
}  // namespace exprasm::bench
