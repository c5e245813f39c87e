// The expression generator of the benchmarks. It draws from its own small random number
// generator (splitmix64), so the lines are the same on every machine and library.
#include "bench/line_generator.hpp"

#include <string_view>

namespace exprasm::bench {

namespace {

// Entries are picked by index, so adding, removing or reordering them changes the text that a
// given seed produces.
constexpr std::string_view kNames[] = {
    "a", "b", "c", "x", "y", "z", "i", "j", "n", "count", "total", "index", "width", "height",
};
constexpr std::string_view kBinaryOperators[] = {
    " + ", " - ", " * ", "+", "-", "*", " / ", " \\ ", " and ", " or ", " xor ",
};
constexpr std::string_view kComparisons[] = {" > ", " < ", " = ", " <> "};

}  // namespace

// The additions and multiplications are meant to wrap modulo 2^64. Each call advances state_ once,
// so an extra or missing draw anywhere shifts everything generated after it.
std::uint64_t LineGenerator::Random() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void LineGenerator::AppendOperand(char typeChar, std::string& line) {
  if (Below(3) == 0) {
    // The inner draw comes first: one time in four the number is from 1 to 999, otherwise from 1
    // to 9. Zero never appears.
    line += std::to_string(1 + Below(Below(4) == 0 ? 999 : 9));
  } else {
    line += kNames[static_cast<std::size_t>(Below(static_cast<int>(std::size(kNames))))];
  }
  line.push_back(typeChar);
}

// Parentheses and abs( go one level deeper, and the depth limit ends the recursion: at depth 2,
// choices 0 and 1 fall through to a plain operand.
void LineGenerator::AppendTerm(int depth, char typeChar, std::string& line) {
  const int choice = Below(16);
  if (depth < 2 && choice == 0) {
    line += "(";
    AppendExpression(depth + 1, typeChar, line);
    line += ")";
  } else if (depth < 2 && choice == 1) {
    line += "abs(";
    AppendExpression(depth + 1, typeChar, line);
    line += ")";
  } else if (choice == 2) {
    line += "-";
    AppendOperand(typeChar, line);
  } else if (choice == 3) {
    line += "not ";
    AppendOperand(typeChar, line);
  } else {
    AppendOperand(typeChar, line);
  }
}

void LineGenerator::AppendExpression(int depth, char typeChar, std::string& line) {
  // Two to six terms at the top level, two or three inside parentheses.
  const int terms = 2 + Below(depth == 0 ? 5 : 2);
  AppendTerm(depth, typeChar, line);
  for (int i = 1; i < terms; ++i) {
    // Of 24 equally likely values, one gives "^", two a comparison and 21 an entry of
    // kBinaryOperators.
    const int choice = Below(24);
    if (choice == 0) {
      line += " ^ ";
    } else if (choice < 3) {
      line += kComparisons[static_cast<std::size_t>(Below(4))];
    } else {
      line += kBinaryOperators[static_cast<std::size_t>(
          Below(static_cast<int>(std::size(kBinaryOperators))))];
    }
    AppendTerm(depth, typeChar, line);
  }
}

void LineGenerator::Next(std::string& line) {
  line.clear();
  // Mostly integers, as in everyday code; bytes and longs now and then.
  constexpr char kTypes[] = {'%', '%', '%', '%', '%', '&', '&', '?'};
  // One type character serves the whole line, because the two-operand templates refuse operands of
  // different types.
  AppendExpression(0, kTypes[Below(8)], line);
}

// One generator runs through all the lines, so a smaller count yields a prefix of a larger one
// with the same seed. A count of zero or less gives empty text.
std::string LineGenerator::Lines(std::uint64_t seed, long count) {
  LineGenerator generator(seed);
  std::string line;
  std::string text;
  for (long i = 0; i < count; ++i) {
    generator.Next(line);
    text += line;
    text += '\n';
  }
  return text;
}

// Draws no random numbers: names and operators simply cycle. Chain(3) is "a% * b% - c%"; the
// operator index starts at 1, so " + " first comes before the fifth operand.
std::string LineGenerator::Chain(int operands) {
  constexpr std::string_view kOperators[] = {" + ", " * ", " - ", " and "};
  std::string line;
  for (int i = 0; i < operands; ++i) {
    if (i > 0) line += kOperators[static_cast<std::size_t>(i) % std::size(kOperators)];
    line += kNames[static_cast<std::size_t>(i) % std::size(kNames)];
    line += "%";
  }
  return line;
}

}  // namespace exprasm::bench
