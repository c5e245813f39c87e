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

// `out` becomes `line` upper-cased.
inline void UpperCase(std::string_view line, std::string& out) {
  out.assign(line);
  for (char& c : out)
    c = UpperCaseByte(c);
}

}  // namespace exprasm
