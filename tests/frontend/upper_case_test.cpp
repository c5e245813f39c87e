// The upper-casing of a line, which takes many ASCII bytes at once, gives what the table
// gives for each byte, for every byte value at every place of lines of many lengths.
#include "frontend/upper_case.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace exprasm {
namespace {

std::string ByByte(const std::string& line) {
  std::string upper = line;
  for (char& c : upper)
    c = UpperCaseByte(c);
  return upper;
}

TEST(UpperCase, EveryByteAtEveryPlace) {
  std::string out = "left over from before";
  for (std::size_t size = 0; size <= 33; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        // Letters of both cases and the bytes next to them around the changed byte.
        std::string line(size, ' ');
        for (std::size_t i = 0; i < size; ++i)
          line[i] = "az`{AZ@[y"[i % 9];
        line[at] = static_cast<char>(byte);
        UpperCase(line, out);
        ASSERT_EQ(out, ByByte(line)) << "byte " << byte << " at " << at << " of " << size;
      }
    }
  }
  UpperCase("", out);
  EXPECT_EQ(out, "");
}

TEST(UpperCase, RandomLines) {
  std::mt19937 random(2212);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> length(0, 200);
  std::string out;
  for (int n = 0; n < 5000; ++n) {
    std::string line(length(random), ' ');
    for (char& c : line)
      c = n % 2 == 0 ? static_cast<char>(byte(random))
                     : static_cast<char>(0x20 + byte(random) % 0x60);
    UpperCase(line, out);
    ASSERT_EQ(out, ByByte(line)) << n;
  }
}

}  // namespace
}  // namespace exprasm
