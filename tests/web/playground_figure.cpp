// The page's compiler on this machine, for the figure that the browser test prints beside
// the page's own: the time per compile of make bench's generated lines, each compiled as the
// page compiles a change of its input.
//   playground_figure --lines COUNT   writes the first COUNT generated lines, one a line
//   playground_figure [COUNT]         prints the microseconds per compile, best of 5 rounds
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/line_generator.hpp"
#include "web/playground.hpp"

namespace {

std::vector<std::string> GeneratedLines(long count) {
  exprasm::bench::LineGenerator generator(1);
  std::vector<std::string> lines(static_cast<std::size_t>(count));
  for (std::string& line : lines)
    generator.Next(line);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const bool print = argc > 1 && std::strcmp(argv[1], "--lines") == 0;
  const char* countArgument =
      print ? (argc > 2 ? argv[2] : nullptr) : (argc > 1 ? argv[1] : nullptr);
  const long count = countArgument != nullptr ? std::strtol(countArgument, nullptr, 10) : 4096;
  if (count <= 0) {
    std::fputs("usage: playground_figure [--lines] [COUNT]\n", stderr);
    return 2;
  }
  std::vector<std::string> lines = GeneratedLines(count);
  if (print) {
    for (const std::string& line : lines)
      std::printf("%s\n", line.c_str());
    return 0;
  }

  // The page hands the core its one line with the line end, as the first line of a run.
  for (std::string& line : lines)
    line.push_back('\n');
  exprasm::Playground playground;
  std::size_t shown = 0;
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& line : lines) {
      playground.CompileRun(line);
      shown += playground.Lines().front().Output.size();
    }
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    const double perCompile = took.count() / static_cast<double>(lines.size());
    if (round == 0 || perCompile < best) best = perCompile;
  }
  std::printf(
      "%.3f us per compile natively (%ld generated lines, best of 5 rounds, %zu bytes"
      " shown)\n",
      best, count, shown);
  return 0;
}
