// The classes of the bytes as the tokenizer sees them: every byte of 0..255 written out by
// class, and the bytes that end a word.
#include "frontend/byte_classes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace exprasm {
namespace {

TEST(ByteClassesTest, EveryByteHasTheClassOfTheRules) {
  const std::string word = "0123456789.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::string single = ",()+-*/\\^:";
  const std::string relational = "<>=";
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    CharClass expected = CharClass::Other;
    if (word.find(c) != std::string::npos) expected = CharClass::Word;
    if (c == ' ') expected = CharClass::Blank;
    if (single.find(c) != std::string::npos) expected = CharClass::Single;
    if (relational.find(c) != std::string::npos) expected = CharClass::Relational;
    EXPECT_EQ(ClassOf(c), expected) << "byte " << byte;
    EXPECT_EQ(ClassOfByte(static_cast<unsigned char>(byte)), expected) << "byte " << byte;
  }
}

TEST(ByteClassesTest, TheEndsOfAWordAreTheBlankTheSingleAndTheRelationalCharacters) {
  const std::string ends = " ,()+-*/\\^:<>=";
  for (int byte = 0; byte < 256; ++byte) {
    const bool expected = ends.find(static_cast<char>(byte)) != std::string::npos;
    EXPECT_EQ(EndsWord(ClassOf(static_cast<char>(byte))), expected) << "byte " << byte;
  }
}

}  // namespace
}  // namespace exprasm
