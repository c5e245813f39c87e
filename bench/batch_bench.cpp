// Batch mode end to end: the program compiles 200 000 generated lines from a file into
// files, and cat copies those same output bytes; both are timed in the same iteration,
// so the ratio compares them on the same machine at the same moment.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_options.hpp"
#include "bench/child_process.hpp"
#include "bench/line_generator.hpp"

namespace exprasm::bench {
namespace {

constexpr int kLines = 200000;

void BM_BatchEndToEnd(benchmark::State& state) {
  const std::string input = TemporaryPath("lines.txt");
  const std::string output = TemporaryPath("out.asm");
  const std::string error = TemporaryPath("err.txt");
  const std::string copy = TemporaryPath("copy.txt");
  {
    LineGenerator generator(1);
    std::string line;
    std::string text;
    for (int i = 0; i < kLines; ++i) {
      generator.Next(line);
      text += line;
      text += '\n';
    }
    std::ofstream(input, std::ios::binary) << text;
  }
  double batchWall = 0, batchCpu = 0, catWall = 0;
  while (state.KeepRunning()) {
    const RunTimes batch = RunWithFiles({ProgramPath()}, input, output, error);
    const RunTimes cat = RunWithFiles({"cat", output, error}, "", copy, "");
    if (batch.Status != 0 || cat.Status != 0) {
      state.SkipWithError("exprasm or cat failed");
      break;
    }
    state.SetIterationTime(batch.WallSeconds);
    batchWall += batch.WallSeconds;
    batchCpu += batch.CpuSeconds;
    catWall += cat.WallSeconds;
  }
  const double lines = static_cast<double>(kLines) * static_cast<double>(state.iterations());
  state.counters["expr_per_s"] = lines / batchWall;
  state.counters["expr_per_cpu_s"] = lines / batchCpu;
  state.counters["cat_ms"] = 1000 * catWall / static_cast<double>(state.iterations());
  state.counters["x_cat"] = batchWall / catWall;
  for (const std::string& path : {input, output, error, copy})
    std::remove(path.c_str());
}
BENCHMARK(BM_BatchEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace exprasm::bench
