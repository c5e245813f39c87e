// Many bytes at once: sixteen where the machine has the vector instructions for it (SSE2,
// which every x86-64 processor has), the few operations the scans of a line are made of;
// without them EXPRASM_BYTE_VECTORS is 0, and the scans take their other forms, eight bytes
// at a time in a 64-bit word, with the constants below.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define EXPRASM_BYTE_VECTORS 1
#else
#define EXPRASM_BYTE_VECTORS 0
#endif

namespace exprasm::byte_vector {

// A one in every byte of a word, and its top bit in every byte.
inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kTops = 0x8080808080808080u;

inline std::uint64_t Load8(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

#if EXPRASM_BYTE_VECTORS
using Bytes16 = __m128i;

inline Bytes16 Load16(const char* at) {
  Bytes16 bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}
inline void Store16(char* at, Bytes16 bytes) {
  std::memcpy(at, &bytes, sizeof bytes);
}
// Bit k: the top bit of byte k.
inline std::uint32_t TopBits(Bytes16 bytes) {
  return static_cast<std::uint32_t>(_mm_movemask_epi8(bytes));
}
// The bytes within lo..hi (unsigned), as a mask: shifted so that lo is the least signed
// byte, one signed comparison tells them.
inline Bytes16 InRange(Bytes16 bytes, unsigned char lo, unsigned char hi) {
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (hi - lo + 1))));
}
inline Bytes16 Equal(Bytes16 bytes, unsigned char value) {
  return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(value)));
}
inline Bytes16 Or(Bytes16 a, Bytes16 b) {
  return _mm_or_si128(a, b);
}
inline Bytes16 OrEach(Bytes16 bytes, unsigned char value) {
  return _mm_or_si128(bytes, _mm_set1_epi8(static_cast<char>(value)));
}
// a without the bytes of the mask.
inline Bytes16 AndNot(Bytes16 mask, Bytes16 a) {
  return _mm_andnot_si128(mask, a);
}
// `value` taken from each byte of the mask.
inline Bytes16 SubtractWhere(Bytes16 bytes, Bytes16 mask, unsigned char value) {
  return _mm_sub_epi8(bytes, _mm_and_si128(mask, _mm_set1_epi8(static_cast<char>(value))));
}
#endif

}  // namespace exprasm::byte_vector
