// The classes of the bytes of a line, as the tokenizer cuts it: word characters, the blank,
// the single punctuation characters, the relational ones, and the rest.
#pragma once

#include <array>
#include <cstddef>

namespace exprasm {

enum class CharClass : unsigned char { Word, Blank, Single, Relational, Other };

// The one byte of the Blank class.
inline constexpr char kBlank = ' ';

// Lower-case letters count as letters, as if the line had been upper-cased; the token
// texts are still cut from the line unchanged.
constexpr CharClass ClassOfByte(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    return CharClass::Word;
  }
  switch (c) {
    case kBlank:
      return CharClass::Blank;
    case ',':
    case '(':
    case ')':
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '^':
    case ':':
      return CharClass::Single;
    case '<':
    case '>':
    case '=':
      return CharClass::Relational;
    default:
      // Type characters, tabs and the rest: inside a word they stay in its text, since
      // the word is cut up to its delimiter; anywhere else they are lost.
      return CharClass::Other;
  }
}

// The class of every byte, so that the scan of a line costs one lookup per character.
inline constexpr auto kClassOfByte = [] {
  std::array<CharClass, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[static_cast<std::size_t>(c)] = ClassOfByte(static_cast<unsigned char>(c));
  return classes;
}();

constexpr CharClass ClassOf(char c) {
  return kClassOfByte[static_cast<unsigned char>(c)];
}

// Whether a byte of the class ends a word that it follows: a blank, single or relational
// character.
constexpr bool EndsWord(CharClass cls) {
  return cls != CharClass::Word && cls != CharClass::Other;
}

}  // namespace exprasm
