// Which template each operator item runs, and with which argument: the generator's side
// of the operator table.
#pragma once

#include <cstdint>
#include <string_view>

namespace exprasm {

enum class Template : std::uint8_t { kBinary, kUnary, kPower, kCompare, kAbs };

struct DispatchRow {
  std::string_view Item;
  Template Kind;
  std::string_view Argument;  // the mnemonic part of the template's main line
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

}  // namespace exprasm
