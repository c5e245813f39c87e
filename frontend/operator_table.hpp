// The vocabulary of the front end: every text that counts as an operator, one row per
// operator with its precedence and its third value (OpArity), in the order it was defined.
// The lookups are constexpr functions over this one copy of the rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "frontend/text_index.hpp"

namespace exprasm {

struct OperatorRow {
  std::string_view OpToken;   // upper-case, exactly as the tokenizer cuts it
  std::int16_t OpPrecedence;  // the larger, the tighter the operator binds
  std::int16_t OpArity;       // read only by the generator, which tells 2 from the rest
};

// Row r is kOperatorRows[r - 1]. Row 1 is the empty text; the last row is the end marker
// "99" of the token list, a row like the others.
// clang-format off
inline constexpr OperatorRow kOperatorRows[] = {
    {"",       0, -1},
    {":",      1, -1},
    {"(",      2, -1},
    {")",      3, -1},
    {"+",      6,  2},
    {"-",      6,  2},
    {"-%",     9,  1},  // unary minus, made only by the conversion
    {"*",      7,  2},
    {"/",      7,  2},
    {"\\",     7,  2},
    {"^",      8,  1},
    {"SIN",    7,  1},
    {"COS",    7,  1},
    {",",      4, -1},
    {"<",      5,  2},
    {">",      5,  2},
    {"<>",     5,  2},
    {"=",      5,  2},
    {"AND",    4,  2},
    {"OR",     4,  2},
    {"XOR",    4,  2},
    {"NOT",    4,  1},  // one operand; with 2 the generator would lose the operand in front
    {"TAN",    7,  1},
    {"ARCTAN", 7,  1},
    {"SQR",    7,  1},
    {"EXP2",   7,  1},
    {"EXP10",  7,  1},
    {"LOG",    7,  1},
    {"LOG2",   7,  1},
    {"LOG10",  7,  1},
    {"ABS",    7,  1},
    {"99",     5,  0},
};
// clang-format on

inline constexpr int OpCount = static_cast<int>(std::size(kOperatorRows));
static_assert(kOperatorRows[OpCount - 1].OpToken == "99", "the token list ends with its marker");

// Row `row` (1..OpCount) of the table.
constexpr const OperatorRow& OperatorRowAt(int row) {
  return kOperatorRows[row - 1];
}

namespace operator_table_detail {

constexpr auto kTexts = [] {
  std::array<std::string_view, OpCount> texts{};
  for (int row = 1; row <= OpCount; ++row)
    texts[static_cast<std::size_t>(row - 1)] = OperatorRowAt(row).OpToken;
  return texts;
}();

// The texts are distinct, so the one row that holds a text is also the first.
inline constexpr TextIndex<OpCount> kIndex{kTexts};

}  // namespace operator_table_detail

// The first row 1..OpCount whose OpToken equals `text` exactly (same length, same bytes),
// else 0.
constexpr int FindOperator(std::string_view text) {
  return operator_table_detail::kIndex.Find(text);
}
constexpr bool IsOperator(std::string_view text) {
  return FindOperator(text) != 0;
}
// OpPrecedence of the row of `text`, or -1 when it is not in the table.
constexpr int OperatorPrecedence(std::string_view text) {
  const int row = FindOperator(text);
  return row == 0 ? -1 : OperatorRowAt(row).OpPrecedence;
}
// OpArity of the row of `text`, or 0 when it is not in the table.
constexpr int OperatorArity(std::string_view text) {
  const int row = FindOperator(text);
  return row == 0 ? 0 : OperatorRowAt(row).OpArity;
}

}  // namespace exprasm
