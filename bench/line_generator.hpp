// Expressions of the kind people type into exprasm, made from a seed so that every run of
// a benchmark compiles the same text: typed variables and numbers, the arithmetic, logic
// and comparison operators, parentheses, ABS, NOT, the unary minus and now and then "^".
#pragma once

#include <cstdint>
#include <string>

namespace exprasm::bench {

class LineGenerator {
 public:
  explicit LineGenerator(std::uint64_t seed) : state_(seed) {}

  // Replaces `line` with the next expression (without a line end).
  void Next(std::string& line);

  // `count` expressions from a generator seeded with `seed`, each ended by LF: the input
  // of a batch run.
  static std::string Lines(std::uint64_t seed, long count);

  // An expression of exactly `operands` operands joined by two-operand operators, all of
  // one type: a long line of 2 * operands - 1 tokens before its end mark.
  static std::string Chain(int operands);

 private:
  std::uint64_t Random();
  // A number in 0 .. bound - 1.
  int Below(int bound) { return static_cast<int>(Random() % static_cast<std::uint64_t>(bound)); }
  void AppendOperand(char typeChar, std::string& line);
  void AppendTerm(int depth, char typeChar, std::string& line);
  void AppendExpression(int depth, char typeChar, std::string& line);

  std::uint64_t state_;
};

}  // namespace exprasm::bench
