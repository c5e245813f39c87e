// Writes generated expressions, one a line, to standard output, for batch-mode runs:
// generate_lines [COUNT [SEED]] (default 200000 lines, seed 1).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/line_generator.hpp"

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200000;
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  const std::string text = exprasm::bench::LineGenerator::Lines(seed, count);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
