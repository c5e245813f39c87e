// The byte tests that take many bytes at a time give what a test of each byte gives, for
// every byte value at every place of texts of many lengths, around the words' edges.
#include "shell/byte_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace exprasm {
namespace {

bool PrintableByByte(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) <= 0x7E;
  });
}

std::size_t LineFeedsByByte(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ByteScan, EveryByteAtEveryPlace) {
  for (std::size_t size = 1; size <= 33; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(size, 'a');
        text[at] = static_cast<char>(byte);
        ASSERT_EQ(IsPrintableAscii(text), PrintableByByte(text))
            << "byte " << byte << " at " << at << " of " << size;
        ASSERT_EQ(CountLineFeeds(text), LineFeedsByByte(text))
            << "byte " << byte << " at " << at << " of " << size;
        ASSERT_EQ(IsAscii(text), byte < 0x80) << "byte " << byte << " at " << at;
      }
    }
  }
  EXPECT_TRUE(IsPrintableAscii(""));
  EXPECT_TRUE(IsAscii(""));
  EXPECT_EQ(CountLineFeeds(""), 0u);
}

// Texts of bytes next to the edges of the ranges, and of nothing but LF: the carries and
// borrows of one byte must not change the next, and the counts must not overflow.
TEST(ByteScan, RandomTextsAndLongRuns) {
  const char kNear[] = {'\x1F', '\x20', '\x21', '\x7E', '\x7F', '\x80', '\xFF',
                        '\x00', '\x09', '\x0A', '\x0B', '\x8A', 'a'};
  std::mt19937 random(1222);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kNear - 1);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int n = 0; n < 20000; ++n) {
    std::string text(length(random), ' ');
    for (char& c : text)
      c = kNear[pick(random)];
    ASSERT_EQ(IsPrintableAscii(text), PrintableByByte(text)) << n;
    ASSERT_EQ(CountLineFeeds(text), LineFeedsByByte(text)) << n;
  }
  for (std::size_t size : {7u, 8u, 2039u, 2040u, 2041u, 4096u, 100003u}) {
    const std::string feeds(size, '\n');
    EXPECT_EQ(CountLineFeeds(feeds), size);
    EXPECT_FALSE(IsPrintableAscii(feeds));
    EXPECT_TRUE(IsPrintableAscii(std::string(size, '~')));
  }
}

}  // namespace
}  // namespace exprasm
