// The type model: the type of an operand is its last character, and seven tables
// turn a type into register names, instruction texts and routine names.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "frontend/padded_line.hpp"

namespace exprasm {

// TypeIndex values.
inline constexpr int kUntyped = 0;
inline constexpr int kByte = 1;
inline constexpr int kInteger = 2;
inline constexpr int kLong = 3;
inline constexpr int kString = 4;

// Entries 0..3 of a table; entry 0 (untyped) is the empty text. Padded, as the generated
// lines copy them.
using TypedTable = PaddedTexts<4>;

// The tables' contents, one row per table: entries 1 (byte), 2 (integer), 3 (long).
// The PushPattern texts are stack markers, never emitted; "PUSH EX%" is such a marker like
// the others, and each ends with its type character so that TypeIndexOf reads it.
// clang-format off
inline constexpr TypedTable kRegA         = TypedTable({"", "AL",       "AX",         "EAX"});
inline constexpr TypedTable kRegB         = TypedTable({"", "BL",       "BX",         "EBX"});
inline constexpr TypedTable kStackRegA    = TypedTable({"", "AX",       "AX",         "EAX"});
inline constexpr TypedTable kStackRegB    = TypedTable({"", "BX",       "BX",         "EBX"});
inline constexpr TypedTable kSignExtendOp = TypedTable({"", "! CBW",    "! CWD",      "! CDQ"});
inline constexpr TypedTable kPowerRoutine = TypedTable({"", "ByteExp",  "IntegerExp", "LongExp"});
inline constexpr TypedTable kPushPattern  = TypedTable({"", "PUSH AX?", "PUSH EX%",   "PUSH EAX&"});
// clang-format on

// Entry t of a typed table. A type outside 0..3 (a string) reads the empty entry 0;
// the templates stop before they get there, this only keeps a slip inside the table.
constexpr PaddedPiece Typed(const TypedTable& table, int t) {
  return table[static_cast<std::size_t>(t >= kUntyped && t <= kLong ? t : kUntyped)];
}
// clang-format off
constexpr PaddedPiece RegA(int t)         { return Typed(kRegA, t); }
constexpr PaddedPiece RegB(int t)         { return Typed(kRegB, t); }
constexpr PaddedPiece StackRegA(int t)    { return Typed(kStackRegA, t); }
constexpr PaddedPiece StackRegB(int t)    { return Typed(kStackRegB, t); }
constexpr PaddedPiece SignExtendOp(int t) { return Typed(kSignExtendOp, t); }
constexpr PaddedPiece PowerRoutine(int t) { return Typed(kPowerRoutine, t); }
constexpr PaddedPiece PushPattern(int t)  { return Typed(kPushPattern, t); }
// clang-format on

// The type characters; the 1-based position of a character here is its TypeIndex.
inline constexpr std::string_view kTypeChars = "?%&$";

// The TypeIndex of every byte as a last character, so that a type costs one lookup.
inline constexpr std::array<unsigned char, 256> kTypeIndexOfChar = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t i = 0; i < kTypeChars.size(); ++i)
    table[static_cast<unsigned char>(kTypeChars[i])] = static_cast<unsigned char>(i + 1);
  return table;
}();

// The 1-based position of the last character of `text` in "?%&$", else 0.
// The empty text gives 1: its last-character text is empty, and an empty text is found
// at the first position of "?%&$".
constexpr int TypeIndexOf(std::string_view text) {
  if (text.empty()) return kByte;
  return kTypeIndexOfChar[static_cast<unsigned char>(text.back())];
}

}  // namespace exprasm
