// The classes of the bytes of a line, as the tokenizer cuts it: word characters, the blank,
// the single punctuation characters, the relational ones, and the rest; and the bytes that
// end a word, sixteen at a time, for the scan of the words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/byte_vector.hpp"

namespace exprasm {

enum class CharClass : unsigned char { Word, Blank, Single, Relational, Other };

// Lower-case letters count as letters, as if the line had been upper-cased; the token
// texts are still cut from the line unchanged.
constexpr CharClass ClassOfByte(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    return CharClass::Word;
  }
  switch (c) {
    case ' ':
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

// Whether a byte of the class ends a word that it follows: a blank, single or relational
// character.
constexpr bool EndsWord(CharClass cls) {
  return cls != CharClass::Word && cls != CharClass::Other;
}
constexpr bool EndsWord(unsigned char c) {
  return EndsWord(ClassOfByte(c));
}

// The class of every byte, so that the scan of a line costs one lookup per character.
inline constexpr auto kClassOfByte = [] {
  std::array<CharClass, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[static_cast<std::size_t>(c)] = ClassOfByte(static_cast<unsigned char>(c));
  return classes;
}();

inline CharClass ClassOf(char c) {
  return kClassOfByte[static_cast<unsigned char>(c)];
}

// Bit k of the mask: byte k of the sixteen at `bytes` ends a word. One byte at a time: the
// form for a machine without the vector instructions below, and the measure they are
// tested against.
inline std::uint32_t WordEndsBytewise(const char* bytes) {
  std::uint32_t ends = 0;
  for (unsigned k = 0; k < 16; ++k) {
    ends |= std::uint32_t{EndsWord(ClassOf(bytes[k]))} << k;
  }
  return ends;
}

// The same sixteen bits in a few vector instructions where the machine has them. The bytes
// that end a word are the blank, "(" to "/" but ".", ":" to ">" but ";", and "\" and "^",
// which are 0x5E once bit 1 is set, as no other byte is.
inline std::uint32_t WordEnds(const char* bytes) {
#if EXPRASM_BYTE_VECTORS
  using namespace byte_vector;
  const Bytes16 c = Load16(bytes);
  const Bytes16 punctuation =
      Or(AndNot(Equal(c, '.'), InRange(c, '(', '/')), AndNot(Equal(c, ';'), InRange(c, ':', '>')));
  const Bytes16 rest = Or(Equal(c, ' '), Equal(OrEach(c, 2), '^'));
  return TopBits(Or(punctuation, rest));
#else
  return WordEndsBytewise(bytes);
#endif
}

}  // namespace exprasm
