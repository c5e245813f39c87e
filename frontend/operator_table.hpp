// The vocabulary of the front end: every text that counts as an operator, with its
// precedence and its third value (OpArity), kept as data in the order it was defined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/text_index.hpp"

namespace exprasm {

struct OperatorTable {
  // Parallel lists indexed from 1 (entry 0 is never filled).
  std::vector<std::string> OpToken;
  std::vector<std::int16_t> OpPrecedence;
  std::vector<std::int16_t> OpArity;
  int OpCount = 0;
  bool Loaded = false;
};

// Fills the table from the built-in data and sets its loaded flag.
void LoadOperatorTable(OperatorTable& table);

// The lookups run several times for every item of every expression, so they are inline
// and go through an index of the built-in texts (see operator_table.cpp).
namespace operator_index {
// The number of built-in rows; a table with another count was not filled by
// LoadOperatorTable and is searched row by row.
inline constexpr int kBuiltInRows = 32;
// The built-in texts in row order, indexed; built at compile time in operator_table.cpp.
extern const TextIndex<kBuiltInRows> kBuiltInIndex;
int FindByRows(const OperatorTable& table, std::string_view text);
}  // namespace operator_index

// The first row 1..OpCount whose OpToken equals `text` exactly, else 0.
inline int FindOperator(const OperatorTable& table, std::string_view text) {
  if (table.OpCount != operator_index::kBuiltInRows) {
    return operator_index::FindByRows(table, text);
  }
  return operator_index::kBuiltInIndex.Find(text);
}
inline bool IsOperator(const OperatorTable& table, std::string_view text) {
  return FindOperator(table, text) != 0;
}
// OpPrecedence of the row of `text`, or -1 when it is not in the table.
inline int OperatorPrecedence(const OperatorTable& table, std::string_view text) {
  const int row = FindOperator(table, text);
  return row == 0 ? -1 : table.OpPrecedence[static_cast<std::size_t>(row)];
}
// OpArity of the row of `text`, or 0 when it is not in the table.
inline int OperatorArity(const OperatorTable& table, std::string_view text) {
  const int row = FindOperator(table, text);
  return row == 0 ? 0 : table.OpArity[static_cast<std::size_t>(row)];
}

}  // namespace exprasm
