// The bytes that end a word, sixteen at a time: the vector form must tell every byte in
// every place as the byte-by-byte form does, whatever stands beside it.
#include "frontend/byte_classes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace exprasm {
namespace {

TEST(ByteClassesTest, EveryByteInEveryPlaceAsOneAtATime) {
  for (const char filler : {'A', ' ', '%', '\x80', '\xFF', '\0'}) {
    for (int byte = 0; byte < 256; ++byte) {
      for (std::size_t place = 0; place < 16; ++place) {
        std::array<char, 16> bytes;
        bytes.fill(filler);
        bytes[place] = static_cast<char>(byte);
        ASSERT_EQ(WordEnds(bytes.data()), WordEndsBytewise(bytes.data()))
            << "byte " << byte << " at " << place << " among " << int{filler};
      }
    }
  }
}

TEST(ByteClassesTest, TheEndsOfAWordAreTheBlankTheSingleAndTheRelationalCharacters) {
  const std::string ends = " ,()+-*/\\^:<>=";
  for (int byte = 0; byte < 256; ++byte) {
    const bool expected = ends.find(static_cast<char>(byte)) != std::string::npos;
    std::array<char, 16> bytes;
    bytes.fill(static_cast<char>(byte));
    EXPECT_EQ(WordEnds(bytes.data()), expected ? 0xFFFFu : 0u) << "byte " << byte;
    EXPECT_EQ(EndsWord(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
  }
  // The neighbours of the ranges the vector form tests, and the bytes that bit 1 or the
  // top bit would confuse with "\" and "^".
  const char mixed[17] = "'.;?[]_`\xDC\xDE]\x5D\x5F.;'";
  EXPECT_EQ(WordEnds(mixed), 0u);
  const char alternating[17] = "(A/B:C>D\\E^F G-H";
  EXPECT_EQ(WordEnds(alternating), 0x5555u);
}

}  // namespace
}  // namespace exprasm
