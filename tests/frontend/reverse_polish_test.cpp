// The conversion to reverse Polish order: the general precedence rule, parentheses, ",",
// the unary minus and the prefix operators, and the line an unmatched ")" leaves.
#include "frontend/reverse_polish.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/support/list_text.hpp"

namespace exprasm {
namespace {

using testing::JoinList;
using testing::ListOf;

// The line that each unmatched ")" appends to OutputText.
const std::string kErrorLine = "\r\nError in Expression";

class ReversePolishTest : public ::testing::Test {
 protected:
  // Converts `tokens` (separated by single blanks) into RpnItems; gives the number of
  // unmatched ")" that the conversion counted.
  int Convert(std::string_view tokens) {
    const TextList Tokens = ListOf(tokens);
    return ConvertToRpn(Tokens, RpnItems, state, OutputText);
  }

  TextList RpnItems;
  RpnState state;
  TextBuffer OutputText;
};

struct Case {
  const char* tokens;    // separated by single blanks
  const char* rpnItems;  // separated by single blanks
};

const Case kWorkedExamples[] = {
    {"A% + B% * 3 :", "A% B% 3 * +"},
    {"( A% + B% ) * 3 :", "A% B% + 3 *"},
    {"A% - B% - C% :", "A% B% - C% -"},
    {"A% ^ B% ^ C% :", "A% B% ^ C% ^"},
    {"- A% ^ 2 :", "A% -% 2 ^"},
    {"A% * - B% :", "A% B% -% *"},
    {"A% - - B% :", "A% B% -% -"},
    {"A% + ( - B% ) :", "A% B% -% +"},
    {"- ( A? - B? ) \\ 2 :", "A? B? - -% 2 \\"},
    {"2 * ( 3 + 4 ) ^ - 2 :", "2 3 4 + 2 -% ^ *"},
    {"NOT A% AND B% :", "A% NOT B% AND"},
    {"NOT - A% :", "A% -% NOT"},
    {"SIN ( A% ) + COS ( B% ) :", "A% SIN B% COS +"},
    {"- SIN ( A% ) :", "A% SIN -%"},
    {"SIN ( A% ) ^ 2 :", "A% 2 ^ SIN"},
    {"( SIN ( A% ) ) ^ 2 :", "A% SIN 2 ^"},
    {"SQR A% + 1 :", "A% SQR 1 +"},
    {"A% = B% OR C% < D% :", "A% B% = C% D% < OR"},
    {"X& >= 10 AND NOT Y& :", "X& >= 10 Y& NOT AND"},
    {"A% >= - 1 :", "A% >= 1 -"},
    {"MAX ( A% , B% ) :", "MAX A% B%"},
    {"( A% , B% ) + 1 :", "A% B% 1 +"},
    {"A% * ARCTAN ( B% ) :", "A% * B% ARCTAN"},
    {"A% + 99 :", "A% + 99"},
    {"99 - 1 :", "1 -% 99"},
    {"( A% + B% :", "A% B% + ("},
    {"( ) :", ""},
    {"A% : B% :", "A% B% :"},
    {":", ""},
};

const Case kFurtherCases[] = {
    // A minus as the very first token is unary, whatever follows.
    {"- 5 :", "5 -%"},
    {"- - A% :", "A% -% -%"},
    {"- ( A% ) :", "A% -%"},
    // After ")" a minus takes two operands; after any other operator it is unary.
    {"( A% ) - B% :", "A% B% -"},
    {"A% ^ - B% :", "A% B% -% ^"},
    {"A% , - B% :", "A% B% -%"},
    // The prefix operators push without popping and leave at a weaker operator.
    {"A% * ABS B% + 1 :", "A% B% ABS * 1 +"},
    {"LOG10 ( A% ) * EXP2 ( B% ) :", "A% LOG10 B% EXP2 *"},
    {"TAN LOG LOG2 EXP10 COS A% :", "A% COS EXP10 LOG2 LOG TAN"},
    // ARCTAN follows the general rule and pops the "*" before it.
    {"A% * ARCTAN B% :", "A% * B% ARCTAN"},
    // Relational operators group from the left and bind looser than arithmetic.
    {"A% < B% <> C% + D% :", "A% B% < C% D% + <>"},
    // Nested parentheses vanish; "," flushes up to the nearest "(".
    {"( ( A% ) ) :", "A%"},
    {"( A% + B% , C% * D% ) :", "A% B% + C% D% *"},
    // Two operands in a row and missing operands pass through without a message.
    {"A% B% + :", "A% B% +"},
    {"+ :", "+"},
    // An unmatched "(" in the middle comes out where the ":" flushes it.
    {"A% * ( B% + C% :", "A% B% C% + ( *"},
    // Words outside the table are operands, however they look.
    {"A% <= B% :", "A% <= B%"},
    {"a% and b% :", "a% and b%"},
};

TEST_F(ReversePolishTest, WorkedExamples) {
  for (const Case& c : kWorkedExamples) {
    Convert(c.tokens);
    EXPECT_EQ(JoinList(RpnItems), c.rpnItems) << "Tokens \"" << c.tokens << "\"";
    EXPECT_FALSE(state.RpnFailed) << "Tokens \"" << c.tokens << "\"";
  }
  EXPECT_EQ(OutputText, "");
}

TEST_F(ReversePolishTest, FurtherCases) {
  for (const Case& c : kFurtherCases) {
    Convert(c.tokens);
    EXPECT_EQ(JoinList(RpnItems), c.rpnItems) << "Tokens \"" << c.tokens << "\"";
    EXPECT_FALSE(state.RpnFailed) << "Tokens \"" << c.tokens << "\"";
  }
  EXPECT_EQ(OutputText, "");
}

struct UnmatchedCase {
  const char* tokens;
  const char* rpnItems;
  int errorLines;
};

const UnmatchedCase kUnmatchedClosing[] = {
    {"A% + B% ) :", "A% B% +", 1},
    // First: reported once, nothing is output for it.
    {") :", "", 1},
    {") A% + 1 :", "A% 1 +", 1},
    // In the middle: the conversion goes on with the next token.
    {"A% + B% ) * C% :", "A% B% + C% *", 1},
    {"( A% ) ) - B% :", "A% B% -", 1},
    // Each unmatched ")" adds its own line.
    {"A% ) ) :", "A%", 2},
    {") ) ) :", "", 3},
};

TEST_F(ReversePolishTest, UnmatchedClosingParenthesisAppendsOneLineEach) {
  for (const UnmatchedCase& c : kUnmatchedClosing) {
    SCOPED_TRACE(std::string("Tokens \"") + c.tokens + "\"");
    OutputText.clear();
    EXPECT_EQ(Convert(c.tokens), c.errorLines);
    EXPECT_EQ(JoinList(RpnItems), c.rpnItems);
    EXPECT_TRUE(state.RpnFailed);
    std::string expected;
    for (int i = 0; i < c.errorLines; ++i)
      expected += kErrorLine;
    EXPECT_EQ(OutputText, expected);
    EXPECT_EQ(state.OperatorStack.size(), 1u) << "only the final \":\" stays on the stack";
  }
}

TEST_F(ReversePolishTest, ErrorLineIsAppendedToWhatOutputTextHolds) {
  OutputText = "\r\n! MOV   AX,A%";
  EXPECT_EQ(Convert("A% ) :"), 1);
  EXPECT_EQ(OutputText, "\r\n! MOV   AX,A%\r\nError in Expression");
}

TEST_F(ReversePolishTest, EveryConversionStartsWithAClearedFlag) {
  Convert("A% ) :");
  ASSERT_TRUE(state.RpnFailed);
  EXPECT_EQ(Convert("A% + B% :"), 0);
  EXPECT_FALSE(state.RpnFailed);
  EXPECT_EQ(JoinList(RpnItems), "A% B% +");
}

TEST_F(ReversePolishTest, TokensAreLeftUnchanged) {
  const TextList Tokens = ListOf("- A% * - B% :");
  ConvertToRpn(Tokens, RpnItems, state, OutputText);
  EXPECT_EQ(JoinList(Tokens), "- A% * - B% :");
  EXPECT_EQ(JoinList(RpnItems), "A% -% B% -% *");
}

TEST_F(ReversePolishTest, ItemsPastTheEndReadAsEmptyText) {
  Convert("A% + B% :");
  ASSERT_EQ(RpnItems.Count(), 3);
  EXPECT_EQ(RpnItems.At(4), "");
}

TEST_F(ReversePolishTest, ALineOfMoreThanTwoHundredTokensIsConvertedWhole) {
  std::string tokens;
  for (int i = 0; i < 150; ++i)
    tokens += "( A% * ";
  tokens += "B%";
  for (int i = 0; i < 150; ++i)
    tokens += " )";
  tokens += " :";
  Convert(tokens);
  ASSERT_EQ(RpnItems.Count(), 301);
  for (int i = 1; i <= 150; ++i)
    ASSERT_EQ(RpnItems.At(i), "A%") << i;
  EXPECT_EQ(RpnItems.At(151), "B%");
  for (int i = 152; i <= 301; ++i)
    ASSERT_EQ(RpnItems.At(i), "*") << i;
  EXPECT_FALSE(state.RpnFailed);
}

TEST_F(ReversePolishTest, ConvertingIntoUsedStorageGivesWhatFreshStorageGets) {
  // Fill the items and the stack deeply first, so that old entries are there to leak.
  Convert("( ( ( NOT - SIN A% * LONG_VARIABLE_NAME_1% , B% ) ) ) + C% + D% + E% :");
  for (const Case& c : kWorkedExamples) {
    SCOPED_TRACE(std::string("Tokens \"") + c.tokens + "\"");
    const TextList Tokens = ListOf(c.tokens);
    TextList freshItems;
    RpnState freshState;
    TextBuffer freshOutput;
    ConvertToRpn(Tokens, freshItems, freshState, freshOutput);
    ConvertToRpn(Tokens, RpnItems, state, OutputText);
    EXPECT_EQ(JoinList(RpnItems), JoinList(freshItems));
    EXPECT_EQ(RpnItems.Count(), freshItems.Count());
    EXPECT_EQ(RpnItems.At(RpnItems.Count() + 1), "");
    EXPECT_EQ(state.OperatorStack.size(), freshState.OperatorStack.size());
  }
}

TEST_F(ReversePolishTest, ItemsWrittenOverTheirTokensAreTheItemsBesideThem) {
  // Every item is a token already read, so that the items, written into the tokens' own
  // storage, never overtake the token being converted; unmatched ")" and a line of "("
  // included, whose stack holds every token.
  const Case kMore[] = {
      {") ) A% + B% ) :", "A% B% +"},
      {"( ( ( ( A% :", "A% ( ( ( ("},
      {"- - - A% , B% ) :", "A% -% -% -% B%"},
  };
  std::vector<Case> cases(std::begin(kWorkedExamples), std::end(kWorkedExamples));
  cases.insert(cases.end(), std::begin(kMore), std::end(kMore));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Tokens \"") + c.tokens + "\"");
    const TextList Tokens = ListOf(c.tokens);
    const int unmatched = ConvertToRpn(Tokens, RpnItems, state, OutputText);
    const std::string beside(OutputText.View());

    TextList list = ListOf(c.tokens);
    const TextPiece* const storage = list.Entries.data();
    RpnState overState;
    TextBuffer overOutput;
    EXPECT_EQ(ConvertToRpn(list, list, overState, overOutput), unmatched);
    EXPECT_EQ(JoinList(list), JoinList(RpnItems));
    EXPECT_EQ(JoinList(list), c.rpnItems);
    EXPECT_EQ(list.Entries.data(), storage) << "the items took the tokens' room";
    EXPECT_EQ(overOutput.View(), beside);
    EXPECT_EQ(overState.UnmatchedPlaces, state.UnmatchedPlaces);
    OutputText.clear();
  }
}

}  // namespace
}  // namespace exprasm
