// The upper-casing of a line: "a".."z" and the seven code page 437 letters with a capital
// become capitals, and every other byte stays as it is, wherever it stands.
#include "frontend/upper_case.hpp"

#include <gtest/gtest.h>

#include <string>

namespace exprasm {
namespace {

// The code page 437 letters with a capital (a umlaut, o umlaut, u umlaut, e acute, n tilde,
// a ring, c cedilla) and their capitals, written out apart from the table.
const std::string kSmall = "\x84\x94\x81\x82\xa4\x86\x87";
const std::string kCapital = "\x8e\x99\x9a\x90\xa5\x8f\x80";

// The capital of every byte as the rule gives it.
char Expected(int c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  const std::size_t at = kSmall.find(static_cast<char>(c));
  return at == std::string::npos ? static_cast<char>(c) : kCapital[at];
}

// The bytes UpperCase writes for `line`, and nothing behind them.
std::string Upper(std::string_view line) {
  std::string out(line.size() + 1, '#');
  UpperCase(line, out.data());
  EXPECT_EQ(out.back(), '#') << "no byte is written behind the line";
  out.pop_back();
  return out;
}

TEST(UpperCase, EveryByteAsTheRuleGivesIt) {
  std::string line, expected;
  for (int c = 0; c < 256; ++c) {
    line += static_cast<char>(c);
    expected += Expected(c);
  }
  EXPECT_EQ(Upper(line), expected);
  EXPECT_EQ(Upper("a%+b?"), "A%+B?");
  EXPECT_EQ(Upper(""), "");
}

// A line without a byte of 0x80 or above is upper-cased many bytes at once: every ASCII
// byte at every place of lines of every length up to 40, the last bytes included.
TEST(UpperCase, EveryAsciiByteAtEveryPlaceOfShortLines) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (int c = 0; c < 0x80; ++c) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string line(size, 'z');
        line[at] = static_cast<char>(c);
        std::string expected(size, 'Z');
        expected[at] = Expected(c);
        ASSERT_EQ(Upper(line), expected) << size << " " << c << " " << at;
      }
    }
  }
}

}  // namespace
}  // namespace exprasm
