// The upper-casing of an edited line: "a".."z" and seven letters of code page 437 become
// capitals, every other byte stays.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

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

inline char UpperCaseByte(char c) {
  return static_cast<char>(kUpperCaseTable[static_cast<unsigned char>(c)]);
}

// Writes `line` upper-cased to `to`, which has room for its bytes: "a".."z" by a rule the
// compiler turns into vector code, and the table only for a line with a byte of 0x80 or
// above, where the code page's letters stand; upper-casing a capital again leaves it as it is.
inline void UpperCase(std::string_view line, char* to) {
  unsigned char high = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    high |= c;
    const bool small = static_cast<unsigned char>(c - 'a') < 26;
    to[i] = static_cast<char>(small ? c - ('a' - 'A') : c);
  }
  if (high < 0x80) return;
  for (std::size_t i = 0; i < line.size(); ++i)
    to[i] = UpperCaseByte(to[i]);
}

}  // namespace exprasm
