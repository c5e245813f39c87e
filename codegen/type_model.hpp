// The type model: the type of an operand is its last character, and seven tables
// turn a type into register names, instruction texts and routine names.
#pragma once

#include <array>
#include <string_view>

#include "codegen/line_piece.hpp"

namespace exprasm {

// TypeIndex values.
inline constexpr int kUntyped = 0;
inline constexpr int kByte = 1;
inline constexpr int kInteger = 2;
inline constexpr int kLong = 3;
inline constexpr int kString = 4;

// Entries 0..3 of each table; entry 0 (untyped) is the empty text. The texts are padded,
// as the lines the generator gathers need them.
using TypedTable = std::array<PaddedText, 4>;

struct TypedTables {
  TypedTable RegA, RegB, StackRegA, StackRegB, SignExtendOp, PowerRoutine, PushPattern;
};

// The tables' contents, one row per table: entries 1 (byte), 2 (integer), 3 (long).
// The PushPattern texts are stack markers, never emitted; "PUSH EX%" is such a marker like
// the others, and each ends with its type character so that TypeIndexOf reads it.
inline constexpr TypedTables kTypedTables = {
    .RegA = {"", "AL", "AX", "EAX"},
    .RegB = {"", "BL", "BX", "EBX"},
    .StackRegA = {"", "AX", "AX", "EAX"},
    .StackRegB = {"", "BX", "BX", "EBX"},
    .SignExtendOp = {"", "! CBW", "! CWD", "! CDQ"},
    .PowerRoutine = {"", "ByteExp", "IntegerExp", "LongExp"},
    .PushPattern = {"", "PUSH AX?", "PUSH EX%", "PUSH EAX&"},
};

// Fills entries 0..3 of the seven tables; entry 0 is empty.
void InitTypedTables(TypedTables& tables);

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
inline int TypeIndexOf(std::string_view text) {
  if (text.empty()) return kByte;
  return kTypeIndexOfChar[static_cast<unsigned char>(text.back())];
}

}  // namespace exprasm
