// The vocabulary of the front end: every text that counts as an operator, one row per
// operator with its precedence and its third value (OpArity), in the order it was defined.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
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

inline constexpr int kOperatorRowCount = static_cast<int>(std::size(kOperatorRows));
static_assert(kOperatorRows[kOperatorRowCount - 1].OpToken == "99",
              "the token list ends with its marker");

// The row of `text` among the built-in rows, else 0; for the checks made at compile time
// that lists elsewhere name rows of the table.
constexpr int BuiltInRowOf(std::string_view text) {
  for (int row = 1; row <= kOperatorRowCount; ++row) {
    if (kOperatorRows[row - 1].OpToken == text) return row;
  }
  return 0;
}

struct OperatorTable {
  std::span<const OperatorRow> Rows;  // Rows[r - 1] is row r
  int OpCount = 0;
  bool Loaded = false;

  const OperatorRow& Row(int row) const { return Rows[static_cast<std::size_t>(row - 1)]; }
};

// Points the table at the built-in rows and sets its loaded flag.
void LoadOperatorTable(OperatorTable& table);

// The built-in texts in row order, indexed; built at compile time in operator_table.cpp.
extern const TextIndex<kOperatorRowCount> kOperatorIndex;

// The first row 1..OpCount whose OpToken equals `text` exactly, else 0. The tokenizer asks
// once per token and the row travels with it, so the index is bought once per token.
inline int FindOperator(const OperatorTable& table, std::string_view text) {
  return table.Loaded ? kOperatorIndex.Find(text) : 0;
}
inline bool IsOperator(const OperatorTable& table, std::string_view text) {
  return FindOperator(table, text) != 0;
}
// OpPrecedence of the row of `text`, or -1 when it is not in the table.
inline int OperatorPrecedence(const OperatorTable& table, std::string_view text) {
  const int row = FindOperator(table, text);
  return row == 0 ? -1 : table.Row(row).OpPrecedence;
}
// OpArity of the row of `text`, or 0 when it is not in the table.
inline int OperatorArity(const OperatorTable& table, std::string_view text) {
  const int row = FindOperator(table, text);
  return row == 0 ? 0 : table.Row(row).OpArity;
}

}  // namespace exprasm
