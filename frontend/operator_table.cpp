// The built-in operator table: three lists in row order (texts, precedences, third
// values), loaded into rows 1..OpCount, and the lookups over them. Every item of every
// expression is looked up several times, so the lookup goes through an index.
#include "frontend/operator_table.hpp"

#include <iterator>

namespace exprasm {

namespace {

// Row 1 is the empty text; the last row is the end marker "99" of the token list.
constexpr std::string_view kTokenList[] = {
    "",        // 1
    ":",       // 2
    "(",       // 3
    ")",       // 4
    "+",       // 5
    "-",       // 6
    "-%",      // 7  unary minus, made only by the conversion
    "*",       // 8
    "/",       // 9
    "\\",      // 10
    "^",       // 11
    "SIN",     // 12
    "COS",     // 13
    ",",       // 14
    "<",       // 15
    ">",       // 16
    "<>",      // 17
    "=",       // 18
    "AND",     // 19
    "OR",      // 20
    "XOR",     // 21
    "NOT",     // 22
    "TAN",     // 23
    "ARCTAN",  // 24
    "SQR",     // 25
    "EXP2",    // 26
    "EXP10",   // 27
    "LOG",     // 28
    "LOG2",    // 29
    "LOG10",   // 30
    "ABS",     // 31
    "99",      // 32 end marker of the token list
};

// The larger, the tighter the operator binds.
constexpr std::int16_t kPrecedenceList[] = {
    0,  // 1  ""
    1,  // 2  ":"
    2,  // 3  "("
    3,  // 4  ")"
    6,  // 5  "+"
    6,  // 6  "-"
    9,  // 7  "-%"
    7,  // 8  "*"
    7,  // 9  "/"
    7,  // 10 "\"
    8,  // 11 "^"
    7,  // 12 "SIN"
    7,  // 13 "COS"
    4,  // 14 ","
    5,  // 15 "<"
    5,  // 16 ">"
    5,  // 17 "<>"
    5,  // 18 "="
    4,  // 19 "AND"
    4,  // 20 "OR"
    4,  // 21 "XOR"
    4,  // 22 "NOT"
    7,  // 23 "TAN"
    7,  // 24 "ARCTAN"
    7,  // 25 "SQR"
    7,  // 26 "EXP2"
    7,  // 27 "EXP10"
    7,  // 28 "LOG"
    7,  // 29 "LOG2"
    7,  // 30 "LOG10"
    7,  // 31 "ABS"
    5,  // 32 "99"
};

// The third value, read only by the code generator, which tells 2 apart from the rest.
constexpr std::int16_t kArityList[] = {
    -1,  // 1  ""
    -1,  // 2  ":"
    -1,  // 3  "("
    -1,  // 4  ")"
    2,   // 5  "+"
    2,   // 6  "-"
    1,   // 7  "-%"
    2,   // 8  "*"
    2,   // 9  "/"
    2,   // 10 "\"
    1,   // 11 "^"
    1,   // 12 "SIN"
    1,   // 13 "COS"
    -1,  // 14 ","
    2,   // 15 "<"
    2,   // 16 ">"
    2,   // 17 "<>"
    2,   // 18 "="
    2,   // 19 "AND"
    2,   // 20 "OR"
    2,   // 21 "XOR"
    1,   // 22 "NOT": one operand; with 2 the generator would lose the operand in front of it
    1,   // 23 "TAN"
    1,   // 24 "ARCTAN"
    1,   // 25 "SQR"
    1,   // 26 "EXP2"
    1,   // 27 "EXP10"
    1,   // 28 "LOG"
    1,   // 29 "LOG2"
    1,   // 30 "LOG10"
    1,   // 31 "ABS"
    0,   // 32 "99"
};

constexpr std::size_t kRowCount = std::size(kTokenList);
static_assert(std::size(kPrecedenceList) == kRowCount, "one precedence per token text");
static_assert(std::size(kArityList) == kRowCount, "one third value per token text");
static_assert(kTokenList[kRowCount - 1] == "99", "the token list ends with its marker");

static_assert(kRowCount == operator_index::kBuiltInRows, "the header knows the row count");

}  // namespace

void LoadOperatorTable(OperatorTable& table) {
  table.Loaded = true;
  // Entry 0 of each list stays unused, so that row r is entry r.
  table.OpToken.assign(1, std::string());
  table.OpPrecedence.assign(1, 0);
  table.OpArity.assign(1, 0);
  for (std::size_t i = 0; i < kRowCount; ++i) {
    table.OpToken.emplace_back(kTokenList[i]);
    table.OpPrecedence.push_back(kPrecedenceList[i]);
    table.OpArity.push_back(kArityList[i]);
  }
  table.OpCount = static_cast<int>(kRowCount);
}

namespace operator_index {

// The texts are distinct, so the one row that holds a text is also the first. The loaded
// table holds kTokenList in rows 1..kRowCount, so the index answers for it.
constinit const TextIndex<kBuiltInRows> kBuiltInIndex(kTokenList);

int FindByRows(const OperatorTable& table, std::string_view text) {
  for (int row = 1; row <= table.OpCount; ++row) {
    if (table.OpToken[static_cast<std::size_t>(row)] == text) return row;
  }
  return 0;
}

}  // namespace operator_index

}  // namespace exprasm
