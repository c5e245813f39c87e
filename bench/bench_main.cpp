// The benchmarks' entry: takes --exprasm=PATH off the command line, hands the rest to
// Google Benchmark.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_options.hpp"

namespace exprasm::bench {
namespace {
// Empty until main fills it, which happens before any benchmark runs, so ProgramPath() can hand
// out a reference.
std::string programPath;
}  // namespace

const std::string& ProgramPath() {
  return programPath;
}

}  // namespace exprasm::bench

int main(int argc, char** argv) {
  constexpr std::string_view kProgramFlag = "--exprasm=";
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.substr(0, kProgramFlag.size()) == kProgramFlag) {
      exprasm::bench::programPath = argument.substr(kProgramFlag.size());
    } else {
      arguments.push_back(argv[i]);
    }
  }
  // An empty "--exprasm=" also ends up here. Started as "build/bench/run", the default is
  // "build/bench/../exprasm"; without a slash in argv[0] it is "./../exprasm", relative to the
  // current directory.
  if (exprasm::bench::programPath.empty()) {
    const std::string self = argv[0];
    const std::size_t slash = self.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    exprasm::bench::programPath = dir + "/../exprasm";
  }
  int count = static_cast<int>(arguments.size());
  // Initialize removes the flags it knows and lowers count, so whatever still follows the program
  // name is unknown.
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
