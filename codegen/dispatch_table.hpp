// Which template each operator item runs, and with which argument: the generator's side
// of the operator table. The shell joins it with the rows of the operator table, where
// both are seen, and checks that every item here names a row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/line_piece.hpp"

namespace exprasm {

enum class Template : std::uint8_t { kBinary, kUnary, kPower, kCompare, kAbs };

struct DispatchRow {
  std::string_view Item;
  Template Kind;
  PaddedText Argument;  // the mnemonic part of the template's main line
};

// Searched in this order; the first equal row wins. The arguments are six characters
// for the arithmetic, logic and unary operators and seven for the comparisons.
// clang-format off
inline constexpr DispatchRow kDispatchTable[] = {
    {"+",   Template::kBinary,  "! ADD "},
    {"-",   Template::kBinary,  "! SUB "},
    {"*",   Template::kBinary,  "! IMUL"},
    {"\\",  Template::kBinary,  "! IDIV"},
    {"/",   Template::kBinary,  "! IDIV"},
    {"-%",  Template::kUnary,   "! NEG "},
    {"^",   Template::kPower,   ""},
    {"AND", Template::kBinary,  "! AND "},
    {"OR",  Template::kBinary,  "! OR  "},
    {"XOR", Template::kBinary,  "! XOR "},
    {"NOT", Template::kUnary,   "! NOT "},
    {">",   Template::kCompare, "! SETG "},
    {"<",   Template::kCompare, "! SETL "},
    {"=",   Template::kCompare, "! SETE "},
    {"<>",  Template::kCompare, "! SETNE"},
    {"ABS", Template::kAbs,     ""},
};
// clang-format on

// What the generator knows of one row of the operator table.
struct OperatorCode {
  std::int8_t OpArity = 0;                // the walk tells 2 apart from the rest
  const DispatchRow* Dispatch = nullptr;  // the row's template; none for most rows
};

// The generator's view of the operator table, by row.
struct OperatorCodes {
  // Entry r for row r; entry 0, for an operand, has OpArity 0 and no template.
  std::span<const OperatorCode> ByRow;
  // The row of the empty text, which the walk reads as the item after the last one.
  int EmptyTextRow = 0;
};

}  // namespace exprasm
