// The growing text of OutputText and batch mode's screen lines: what is appended or
// committed stays, in order, across every growth of the storage; room that is not committed
// is not text.
#include "frontend/text_buffer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace exprasm {
namespace {

TEST(TextBuffer, KeepsWhatIsAppendedOrCommittedAcrossGrowth) {
  TextBuffer buffer;
  std::string expected;
  std::mt19937 random(5);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::size_t> length(0, 300);
  for (int n = 0; n < 3000; ++n) {
    const std::string text(length(random), static_cast<char>('a' + n % 26));
    switch (kind(random)) {
      case 0:
        buffer.append(text);
        expected += text;
        break;
      case 1:
        buffer.push_back(text.empty() ? '.' : text.front());
        expected += text.empty() ? '.' : text.front();
        break;
      default: {
        // More room than is used, filled beyond what is committed.
        char* room = buffer.Room(text.size() + 16);
        std::memset(room, '#', text.size() + 16);
        text.copy(room, text.size());
        buffer.Commit(text.size());
        expected += text;
      }
    }
    ASSERT_EQ(buffer.size(), expected.size());
    ASSERT_GE(buffer.capacity(), buffer.size());
  }
  EXPECT_EQ(buffer.View(), expected);
}

TEST(TextBuffer, ClearKeepsTheStorage) {
  TextBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.View(), "");
  buffer.reserve(1000);
  const std::size_t capacity = buffer.capacity();
  EXPECT_GE(capacity, 1000u);
  buffer.append("screen lines");
  // The storage's address, compared as a number: it is not to be read as a text.
  const auto storage = reinterpret_cast<std::uintptr_t>(buffer.data());
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.capacity(), capacity);
  buffer.append("next");
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()), storage);
  EXPECT_EQ(buffer.View(), "next");
  buffer.append("");
  EXPECT_EQ(buffer.View(), "next");
}

// The cutter keeps the whole lines of a chunk and gives a long line's storage its size.
TEST(TextBuffer, TruncateKeepsTheStartAndShrinkToFitKeepsTheText) {
  TextBuffer buffer;
  buffer.reserve(4096);
  buffer.append("first line\nsecond, not yet whole");
  buffer.Truncate(11);
  EXPECT_EQ(buffer.View(), "first line\n");
  buffer.Truncate(100);  // no more than it has
  EXPECT_EQ(buffer.View(), "first line\n");
  buffer.ShrinkToFit();
  EXPECT_EQ(buffer.capacity(), buffer.size());
  EXPECT_EQ(buffer.View(), "first line\n");
  buffer.append("more");
  EXPECT_EQ(buffer.View(), "first line\nmore");
  buffer.Truncate(0);
  buffer.ShrinkToFit();
  EXPECT_EQ(buffer.capacity(), 0u);
  EXPECT_TRUE(buffer.empty());
  buffer.append("again");
  EXPECT_EQ(buffer.View(), "again");
}

}  // namespace
}  // namespace exprasm
