// The built-in operator table: its 32 rows as the system defines them, and the lookups
// (exact comparison, first row wins, -1 and 0 for texts outside the table).
#include "frontend/operator_table.hpp"

#include <gtest/gtest.h>

namespace exprasm {
namespace {

struct Row {
  const char* token;
  int precedence;
  int arity;
};

// Row r of the table is kRows[r - 1].
const Row kRows[] = {
    {"", 0, -1},   {":", 1, -1},   {"(", 2, -1},    {")", 3, -1},  {"+", 6, 2},    {"-", 6, 2},
    {"-%", 9, 1},  {"*", 7, 2},    {"/", 7, 2},     {"\\", 7, 2},  {"^", 8, 1},    {"SIN", 7, 1},
    {"COS", 7, 1}, {",", 4, -1},   {"<", 5, 2},     {">", 5, 2},   {"<>", 5, 2},   {"=", 5, 2},
    {"AND", 4, 2}, {"OR", 4, 2},   {"XOR", 4, 2},   {"NOT", 4, 1}, {"TAN", 7, 1},  {"ARCTAN", 7, 1},
    {"SQR", 7, 1}, {"EXP2", 7, 1}, {"EXP10", 7, 1}, {"LOG", 7, 1}, {"LOG2", 7, 1}, {"LOG10", 7, 1},
    {"ABS", 7, 1}, {"99", 5, 0},
};

TEST(OperatorTableTest, HoldsTheThirtyTwoRowsInOrderFromRowOne) {
  ASSERT_EQ(OpCount, 32);
  for (int r = 1; r <= 32; ++r) {
    const Row& row = kRows[r - 1];
    EXPECT_EQ(OperatorRowAt(r).OpToken, row.token) << "row " << r;
    EXPECT_EQ(OperatorRowAt(r).OpPrecedence, row.precedence) << "row " << r;
    EXPECT_EQ(OperatorRowAt(r).OpArity, row.arity) << "row " << r;
    EXPECT_EQ(FindOperator(row.token), r) << "texts are distinct: row " << r;
  }
  // The lookups are for the compile time too.
  static_assert(FindOperator("ABS") == 31 && OperatorPrecedence("^") == 8 &&
                OperatorArity("99") == 0 && !IsOperator(">="));
}

struct LookupCase {
  const char* text;
  int row;  // 0: not in the table
  int precedence;
  int arity;
};

const LookupCase kLookups[] = {
    // The empty text is row 1; the generator meets it one item past the end.
    {"", 1, 0, -1},
    {":", 2, 1, -1},
    {"-%", 7, 9, 1},
    {"\\", 10, 7, 2},
    {"^", 11, 8, 1},
    {",", 14, 4, -1},
    {"<>", 17, 5, 2},
    {"ARCTAN", 24, 7, 1},
    {"LOG", 28, 7, 1},
    {"LOG10", 30, 7, 1},
    // The end marker is a row like the others: a number 99 is an operator.
    {"99", 32, 5, 0},
    // Texts outside the table, among them words and pairs that look like operators.
    {">=", 0, -1, 0},
    {"=>", 0, -1, 0},
    {"<=", 0, -1, 0},
    {"=<", 0, -1, 0},
    {"+%", 0, -1, 0},
    {"ISFALSE", 0, -1, 0},
    {"ISTRUE", 0, -1, 0},
    {"MAX", 0, -1, 0},
    {"MIN", 0, -1, 0},
    {"ROUND", 0, -1, 0},
    {"EXP", 0, -1, 0},
    {"FRAC", 0, -1, 0},
    {"A%", 0, -1, 0},
    {"98", 0, -1, 0},
    {"099", 0, -1, 0},
    // Exact comparison: case, length and every byte count.
    {"sin", 0, -1, 0},
    {"Sin", 0, -1, 0},
    {"and", 0, -1, 0},
    {"LOG1", 0, -1, 0},
    {"LOG100", 0, -1, 0},
    {"AND ", 0, -1, 0},
    {" ", 0, -1, 0},
    {"-%%", 0, -1, 0},
};

TEST(OperatorTableTest, Lookups) {
  for (const LookupCase& c : kLookups) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    EXPECT_EQ(FindOperator(c.text), c.row);
    EXPECT_EQ(IsOperator(c.text), c.row != 0);
    EXPECT_EQ(OperatorPrecedence(c.text), c.precedence);
    EXPECT_EQ(OperatorArity(c.text), c.arity);
  }
}

TEST(OperatorTableTest, LookupComparesBytesNotCStrings) {
  // A text with a NUL inside is not the row that its first bytes spell.
  const std::string withNul("99\0", 3);
  EXPECT_EQ(FindOperator(withNul), 0);
  EXPECT_EQ(FindOperator(std::string_view("NOTX", 3)), 22);
}

TEST(OperatorTableTest, NotTakesOneOperand) {
  // The generator tells 2 apart from all other values; with 2 it would take the operand
  // in front of NOT as a second operand and lose it.
  EXPECT_EQ(OperatorArity("NOT"), 1);
}

}  // namespace
}  // namespace exprasm
