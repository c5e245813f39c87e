// The classes of the bytes of a line, as the tokenizer cuts it: word characters, the blank,
// the single punctuation characters, the relational ones, and the rest; and the bytes that
// end a word, sixteen at a time, for the scan of the words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether a byte ends a word that it follows: a blank, single or relational character.
constexpr bool EndsWord(unsigned char c) {
  const CharClass cls = ClassOfByte(c);
  return cls != CharClass::Word && cls != CharClass::Other;
}

namespace byte_classes_detail {

inline constexpr auto kEndsWord = [] {
  std::array<bool, 256> ends{};
  for (int c = 0; c < 256; ++c)
    ends[static_cast<std::size_t>(c)] = EndsWord(static_cast<unsigned char>(c));
  return ends;
}();

}  // namespace byte_classes_detail

// Bit k of the mask: byte k of the sixteen at `bytes` ends a word. One byte at a time: the
// form for a machine without the vector instructions below, and the measure they are
// tested against.
inline std::uint32_t WordEndsBytewise(const char* bytes) {
  std::uint32_t ends = 0;
  for (unsigned k = 0; k < 16; ++k) {
    ends |= std::uint32_t{byte_classes_detail::kEndsWord[static_cast<unsigned char>(bytes[k])]}
            << k;
  }
  return ends;
}

#if defined(__SSE2__)
namespace byte_classes_detail {

// The bytes of `c` within lo..hi (unsigned), as a mask: shifted so that lo is the least
// signed byte, one signed comparison tells them.
inline __m128i InRange(__m128i c, unsigned char lo, unsigned char hi) {
  const __m128i shifted = _mm_add_epi8(c, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
}
inline __m128i Equal(__m128i c, unsigned char value) {
  return _mm_cmpeq_epi8(c, _mm_set1_epi8(static_cast<char>(value)));
}

}  // namespace byte_classes_detail

// The same sixteen bits in a few vector instructions. The bytes that end a word are the
// blank, "(" to "/" but ".", ":" to ">" but ";", and "\" and "^", which are 0x5E once
// bit 1 is set, as no other byte is.
inline std::uint32_t WordEnds(const char* bytes) {
  using byte_classes_detail::Equal;
  using byte_classes_detail::InRange;
  __m128i c;
  std::memcpy(&c, bytes, sizeof c);
  const __m128i punctuation = _mm_or_si128(_mm_andnot_si128(Equal(c, '.'), InRange(c, '(', '/')),
                                           _mm_andnot_si128(Equal(c, ';'), InRange(c, ':', '>')));
  const __m128i rest = _mm_or_si128(Equal(c, ' '), Equal(_mm_or_si128(c, _mm_set1_epi8(2)), '^'));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(punctuation, rest)));
}
#else
inline std::uint32_t WordEnds(const char* bytes) {
  return WordEndsBytewise(bytes);
}
#endif

}  // namespace exprasm
