// Batch mode end to end: the program compiles generated lines from a file into files,
// and cat copies those same output bytes (standard output and standard error) into a
// file on the same file system; both are timed in the same iteration, so the ratio
// x_cat compares them on the same machine at the same moment. The targets: 500 000
// lines within 1.5x of cat on every core (jobs 0, the default) and within 3x with -j 1;
// one line of 20 MB, and one of 200 MB of each of the shapes that take the most, with at
// most 16 bytes of peak memory per input byte; and at most 4 500 instructions a line of
// 20 000 generated lines with -j 1, counted by callgrind, which counts the same on a busy
// machine as on an idle one. The run with -j 2 is what a machine of two cores gets, which
// must not lose what many cores win.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_options.hpp"
#include "bench/child_process.hpp"
#include "bench/line_generator.hpp"

namespace exprasm::bench {
namespace {

constexpr int kLines = 500000;
constexpr std::size_t kLongLineBytes = 20000000;

// Runs the program with the given job count (0: its default) on `text`, then cat on what
// it wrote, and sets the counters.
void RunAgainstCat(benchmark::State& state, const std::string& text, int jobs, double unit,
                   const char* unitName) {
  const std::string input = TemporaryPath("lines.txt");
  const std::string output = TemporaryPath("out.asm");
  const std::string error = TemporaryPath("err.txt");
  const std::string copy = TemporaryPath("copy.txt");
  std::ofstream(input, std::ios::binary) << text;
  std::vector<std::string> argv = {ProgramPath()};
  if (jobs > 0) argv.push_back("--jobs=" + std::to_string(jobs));

  double batchWall = 0, batchCpu = 0, catWall = 0;
  long peak = 0;
  while (state.KeepRunning()) {
    const RunTimes batch = RunWithFiles(argv, input, output, error);
    const RunTimes cat = RunWithFiles({"cat", output, error}, "", copy, "");
    // Status 1 is a flagged line, which generated lines may have; only a failure counts.
    if (batch.Status < 0 || batch.Status > 1 || cat.Status != 0) {
      state.SkipWithError("exprasm or cat failed");
      break;
    }
    state.SetIterationTime(batch.WallSeconds);
    batchWall += batch.WallSeconds;
    batchCpu += batch.CpuSeconds;
    catWall += cat.WallSeconds;
    peak = std::max(peak, batch.PeakKilobytes);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters[unitName] = unit * runs / batchWall;
  state.counters["cpu_per_wall"] = batchCpu / batchWall;
  state.counters["cat_ms"] = 1000 * catWall / runs;
  state.counters["x_cat"] = batchWall / catWall;
  state.counters["peak_bytes_per_input_byte"] =
      1024.0 * static_cast<double>(peak) / static_cast<double>(text.size());
  for (const std::string& path : {input, output, error, copy})
    std::remove(path.c_str());
}

void BM_BatchGeneratedLines(benchmark::State& state) {
  const std::string text = LineGenerator::Lines(1, kLines);
  RunAgainstCat(state, text, static_cast<int>(state.range(0)), kLines, "expr_per_s");
}
BENCHMARK(BM_BatchGeneratedLines)
    ->ArgName("jobs")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_BatchLongLine(benchmark::State& state) {
  // The chain grows by about 6 bytes an operand.
  int operands = static_cast<int>(kLongLineBytes / 6);
  std::string text = LineGenerator::Chain(operands);
  while (text.size() < kLongLineBytes)
    text = LineGenerator::Chain(operands += operands / 16 + 1);
  text += '\n';
  RunAgainstCat(state, text, static_cast<int>(state.range(0)), 1, "lines_per_s");
}
BENCHMARK(BM_BatchLongLine)
    ->ArgName("jobs")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The instructions callgrind counts for a run of the program with -j 1 on `input`: the
// figure of its "Collected" line, or -1 when there is none.
double CountInstructions(const std::string& input) {
  const std::string report = TemporaryPath("callgrind.txt");
  const RunTimes run = RunWithFiles(
      {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", ProgramPath(), "-j", "1"},
      input, "", report);
  std::ifstream in(report);
  std::string line;
  double collected = -1;
  while (std::getline(in, line)) {
    const std::size_t at = line.find("Collected : ");
    if (at != std::string::npos) collected = std::stod(line.substr(at + 12));
  }
  std::remove(report.c_str());
  return run.Status == 0 || run.Status == 1 ? collected : -1;
}

// 20 000 generated lines, less an empty input: what the lines themselves cost, without the
// start and end of the process.
void BM_BatchInstructions(benchmark::State& state) {
  constexpr int kCountedLines = 20000;
  const std::string input = TemporaryPath("counted.txt");
  const std::string empty = TemporaryPath("empty.txt");
  std::ofstream(input, std::ios::binary) << LineGenerator::Lines(1, kCountedLines);
  std::ofstream(empty, std::ios::binary).flush();
  double perLine = 0;
  while (state.KeepRunning()) {
    const double lines = CountInstructions(input);
    const double none = CountInstructions(empty);
    if (lines < 0 || none < 0) {
      state.SkipWithError("valgrind --tool=callgrind did not run the program");
      break;
    }
    perLine = (lines - none) / kCountedLines;
  }
  state.counters["instructions_per_line"] = perLine;
  std::remove(input.c_str());
  std::remove(empty.c_str());
}
BENCHMARK(BM_BatchInstructions)->Unit(benchmark::kMillisecond)->Iterations(1);

// One line of 200 MB of one shape repeated, for the peak memory per input byte, which
// should stay at 16 or below for every shape; its text goes to /dev/null, as it would fill
// gigabytes. The shapes are those that took the most, each by a part of the pipeline.
constexpr std::size_t kShapeLineBytes = 200000000;
constexpr const char* kLineShapes[] = {
    ")",   "-",    "(",   "a%+b&+",  "a%+(",   "a!^",   "abs(",
    "a%,", "-a%+", "a$+", "not a%+", "a%+b%*", "a+b%+",
};

void BM_BatchLineShape(benchmark::State& state) {
  const std::string shape = kLineShapes[state.range(0)];
  state.SetLabel(shape);
  std::string text;
  text.reserve(kShapeLineBytes + shape.size() + 1);
  while (text.size() < kShapeLineBytes)
    text += shape;
  text += '\n';
  const std::string input = TemporaryPath("shape.txt");
  std::ofstream(input, std::ios::binary) << text;
  long peak = 0;
  while (state.KeepRunning()) {
    const RunTimes batch = RunWithFiles({ProgramPath()}, input, "/dev/null", "/dev/null");
    if (batch.Status < 0 || batch.Status > 1) {
      state.SkipWithError("exprasm failed");
      break;
    }
    state.SetIterationTime(batch.WallSeconds);
    peak = std::max(peak, batch.PeakKilobytes);
  }
  state.counters["peak_bytes_per_input_byte"] =
      1024.0 * static_cast<double>(peak) / static_cast<double>(text.size());
  std::remove(input.c_str());
}
BENCHMARK(BM_BatchLineShape)
    ->ArgName("shape")
    ->DenseRange(0, static_cast<int>(std::size(kLineShapes)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace exprasm::bench
