// The upper-casing of an edited line: "a".."z" and seven letters of code page 437 become
// capitals, every other byte stays.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frontend/byte_vector.hpp"

namespace exprasm {

struct CapitalRow {
  unsigned char Small, Capital;
};

// The code page 437 letters with a capital, in the order the system lists them.
inline constexpr CapitalRow kCodePageCapitals[] = {
    {132, 142},  // a umlaut
    {148, 153},  // o umlaut
    {129, 154},  // u umlaut
    {130, 144},  // e acute
    {164, 165},  // n tilde
    {134, 143},  // a ring
    {135, 128},  // c cedilla
};

// One entry per byte, so that a line of any length is upper-cased by lookups alone.
inline constexpr std::array<unsigned char, 256> kUpperCaseTable = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = static_cast<unsigned char>(c);
  for (int c = 'a'; c <= 'z'; ++c)
    table[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (const CapitalRow& row : kCodePageCapitals)
    table[row.Small] = row.Capital;
  return table;
}();

// The words at the end of a line are upper-cased twice; that must change nothing.
constexpr bool UpperCasingTwiceIsOnce() {
  for (int c = 0; c < 256; ++c) {
    if (kUpperCaseTable[kUpperCaseTable[c]] != kUpperCaseTable[c]) return false;
  }
  return true;
}
static_assert(UpperCasingTwiceIsOnce(), "no capital is also the small letter of another");

inline char UpperCaseByte(char c) {
  return static_cast<char>(kUpperCaseTable[static_cast<unsigned char>(c)]);
}

// `out` becomes `line` upper-cased. ASCII bytes are upper-cased many at once, sixteen
// where the machine has vector instructions, else eight: in a word without a byte of 0x80
// or above, adding 0x80 - 'a' to each byte sets its top bit from 'a' up, adding
// 0x80 - 'z' - 1 from past 'z', and no byte carries into the next; the letters between
// lose the bit 0x20. Any other word goes byte by byte through the table. The last word
// overlaps bytes already done, which upper-casing again leaves as they are. Callgrind over
// 20 000 generated batch lines counts 194 instructions a line for CompileExpression, where
// this is inlined, against 330 with the table for every byte; the upper-casing itself
// counts 23 instructions a line with sixteen bytes at once, 80 with eight.
inline void UpperCase(std::string_view line, std::string& out) {
  using byte_vector::kOnes;
  using byte_vector::kTops;
  out.assign(line);
  char* data = out.data();
  const std::size_t size = out.size();
  const auto byByte = [data](std::size_t at, std::size_t count) {
    for (std::size_t i = at; i < at + count; ++i)
      data[i] = UpperCaseByte(data[i]);
  };
  // The words are read from the line, not from the copy just made, whose stores the reads
  // would wait for.
  const char* const from = line.data();
#if EXPRASM_BYTE_VECTORS
  if (size >= 16) {
    const auto upperCaseSixteen = [data, from, &byByte](std::size_t at) {
      using namespace byte_vector;
      const Bytes16 bytes = Load16(from + at);
      if (TopBits(bytes) != 0) {
        byByte(at, 16);
        return;
      }
      Store16(data + at, SubtractWhere(bytes, InRange(bytes, 'a', 'z'), 0x20));
    };
    for (std::size_t at = 0; at + 16 <= size; at += 16)
      upperCaseSixteen(at);
    upperCaseSixteen(size - 16);
    return;
  }
#endif
  const auto upperCaseWord = [data, from, &byByte](std::size_t at) {
    std::uint64_t word = byte_vector::Load8(from + at);
    if ((word & kTops) != 0) {
      byByte(at, 8);
      return;
    }
    const std::uint64_t fromA = word + (0x80 - 'a') * kOnes;
    const std::uint64_t pastZ = word + (0x80 - 'z' - 1) * kOnes;
    word ^= (fromA & ~pastZ & kTops) >> 2;
    std::memcpy(data + at, &word, 8);
  };
  if (size < 8) {
    byByte(0, size);
    return;
  }
  for (std::size_t at = 0; at + 8 <= size; at += 8)
    upperCaseWord(at);
  upperCaseWord(size - 8);
}

}  // namespace exprasm
