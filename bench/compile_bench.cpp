// The one-line compiler on a short line, a typical one, a 200-token one, and the mix of
// generated lines that the batch benchmark feeds the program.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/line_generator.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm::bench {
namespace {

void CompileLine(benchmark::State& state, const std::string& line) {
  CompilerState compiler;
  while (state.KeepRunning()) {
    CompileExpression(line, compiler);
    benchmark::DoNotOptimize(compiler.OutputText.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(compiler.Tokens.Count()) + " tokens, " +
                 std::to_string(compiler.OutputText.size()) + " bytes out");
}

void BM_CompileShort(benchmark::State& state) {
  CompileLine(state, "a%+b%*3%");
}
BENCHMARK(BM_CompileShort);

void BM_CompileTypical(benchmark::State& state) {
  CompileLine(state, "(x% - y%) * abs(z%) > 10% and not b%");
}
BENCHMARK(BM_CompileTypical);

// 100 operands and 99 operators, then the end mark: 200 tokens.
void BM_Compile200Tokens(benchmark::State& state) {
  CompileLine(state, LineGenerator::Chain(100));
}
BENCHMARK(BM_Compile200Tokens);

// The generated lines of the batch benchmark, one after another through one state.
void BM_CompileGeneratedLines(benchmark::State& state) {
  LineGenerator generator(1);
  std::vector<std::string> lines(4096);
  for (std::string& line : lines)
    generator.Next(line);
  CompilerState compiler;
  std::size_t next = 0;
  while (state.KeepRunning()) {
    CompileExpression(lines[next], compiler);
    benchmark::DoNotOptimize(compiler.OutputText.data());
    next = (next + 1) % lines.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompileGeneratedLines);

}  // namespace
}  // namespace exprasm::bench
