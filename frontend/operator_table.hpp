// The vocabulary of the front end: every text that counts as an operator, with its
// precedence and its third value (OpArity), kept as data in the order it was defined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
// The first row 1..OpCount whose OpToken equals `text` exactly, else 0.
int FindOperator(const OperatorTable& table, std::string_view text);
bool IsOperator(const OperatorTable& table, std::string_view text);
// OpPrecedence of the row of `text`, or -1 when it is not in the table.
int OperatorPrecedence(const OperatorTable& table, std::string_view text);
// OpArity of the row of `text`, or 0 when it is not in the table.
int OperatorArity(const OperatorTable& table, std::string_view text);

}  // namespace exprasm
