// The tokenizer: words, single punctuation characters and relational pairs, cut from the
// line unchanged; characters of no class are lost between tokens and kept inside words.
#include "frontend/tokenizer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/list_text.hpp"

namespace exprasm {
namespace {

using testing::JoinList;

struct Case {
  const char* exprText;
  const char* tokens;  // separated by single blanks
};

const Case kWorkedExamples[] = {
    {"A%+B%*3:", "A% + B% * 3 :"},
    {"(A%+B%)*3:", "( A% + B% ) * 3 :"},
    {"X& >= 10 AND NOT Y&:", "X& >= 10 AND NOT Y& :"},
    {"-(A?-B?)\\2:", "- ( A? - B? ) \\ 2 :"},
    {"SIN(A%)+COS(B%):", "SIN ( A% ) + COS ( B% ) :"},
    {"A% <>= B%:", "A% <> = B% :"},
    {"%A + $B:", "A + B :"},
    {"3.5E2#*X&:", "3.5E2# * X& :"},
    {"MAX(A%,B%):", "MAX ( A% , B% ) :"},
    {"A%:B%:", "A% : B% :"},
    {":", ":"},
};

const Case kEdgeCases[] = {
    // Blanks only separate.
    {"   A%   +  B%   :   ", "A% + B% :"},
    {"A% B%:", "A% B% :"},
    // A tab is no separator: inside a word it stays in the text, before one it is lost.
    {"A%\tB%:", "A%\tB% :"},
    {"\tA%:", "A% :"},
    {"A% \t+\t B%:", "A% + B% :"},
    // Numbers and names are both words.
    {"12+A1*2A:", "12 + A1 * 2A :"},
    {"1E-5:", "1E - 5 :"},
    // A minus is always "-"; the "%" typed after it is lost.
    {"-%A%:", "- A% :"},
    // Any two relational characters form one token, whatever they are.
    {"A<=B:", "A <= B :"},
    {"A=<B:", "A =< B :"},
    {"A>=B:", "A >= B :"},
    {"A=>B:", "A => B :"},
    {"A==B:", "A == B :"},
    {"A<<B:", "A << B :"},
    {"A>>B:", "A >> B :"},
    {"A><B:", "A >< B :"},
    // A third one starts the next token.
    {"A<>=B:", "A <> = B :"},
    {"A<>=>B:", "A <> => B :"},
    {"A<<<<<B:", "A << << < B :"},
    // A blank ends a relational token.
    {"A< >B:", "A < > B :"},
    // The look-ahead past the end finds nothing: a one-character token.
    {"A<", "A <"},
    {"=", "="},
    {"A:<", "A : <"},
    // Lower-case letters are word characters; the text keeps its case.
    {"a%+b%:", "a% + b% :"},
    {"sin(x&):", "sin ( x& ) :"},
    // Bytes above 127 (code page 437) have no class.
    {"A\x82"
     "B:",
     "A\x82"
     "B :"},
    {"\x82"
     "A:",
     "A :"},
    // Nothing at all.
    {"", ""},
    {"   ", ""},
    {"%$&?", ""},
};

void ExpectTokens(const Case& c) {
  TextList Tokens;
  Tokenize(testing::LoadedTable(), c.exprText, Tokens);
  EXPECT_EQ(JoinList(Tokens), c.tokens) << "ExprText \"" << c.exprText << "\"";
}

TEST(TokenizerTest, WorkedExamples) {
  for (const Case& c : kWorkedExamples)
    ExpectTokens(c);
}

TEST(TokenizerTest, EdgeCases) {
  for (const Case& c : kEdgeCases)
    ExpectTokens(c);
}

TEST(TokenizerTest, LookAheadStopsAtTheEndOfTheLineNotOfItsStorage) {
  // The line ends after "<"; the "=" behind it in memory is not part of it.
  const std::string storage = "A<=B:";
  TextList Tokens;
  Tokenize(testing::LoadedTable(), std::string_view(storage).substr(0, 2), Tokens);
  EXPECT_EQ(JoinList(Tokens), "A <");
}

TEST(TokenizerTest, ALineOfMoreThanTwoHundredTokensIsTokenizedWhole) {
  std::string exprText;
  for (int i = 0; i < 150; ++i)
    exprText += "A%+";
  exprText += "B%:";
  TextList Tokens;
  Tokenize(testing::LoadedTable(), exprText, Tokens);
  ASSERT_EQ(Tokens.Count, 302);
  for (int i = 1; i <= 300; ++i)
    ASSERT_EQ(Tokens.At(i), i % 2 == 1 ? "A%" : "+") << i;
  EXPECT_EQ(Tokens.At(301), "B%");
  EXPECT_EQ(Tokens.At(302), ":");
  EXPECT_EQ(Tokens.At(303), "");
}

TEST(TokenizerTest, TokenizingIntoAUsedListGivesWhatAFreshListGets) {
  TextList used;
  Tokenize(testing::LoadedTable(),
           "LONG_FIRST_VARIABLE_NAME% + SECOND_LONG_NAME% * (C% - D%) >= 99:", used);
  ASSERT_EQ(used.Count, 12);
  for (const Case& c : kWorkedExamples) {
    TextList fresh;
    Tokenize(testing::LoadedTable(), c.exprText, fresh);
    Tokenize(testing::LoadedTable(), c.exprText, used);
    EXPECT_EQ(JoinList(used), JoinList(fresh)) << "ExprText \"" << c.exprText << "\"";
    EXPECT_EQ(used.Count, fresh.Count);
    EXPECT_EQ(used.At(used.Count + 1), "");
  }
}

}  // namespace
}  // namespace exprasm
