// The tokenizer: words, single punctuation characters and relational pairs, cut from the
// line unchanged; characters of no class are lost between tokens and kept inside words.
#include "frontend/tokenizer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frontend/byte_classes.hpp"
#include "tests/support/list_text.hpp"

namespace exprasm {
namespace {

// A line of megabytes, whose lists are as long as a short line's are short.
constexpr std::size_t kLongLine = std::size_t{1} << 20;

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
  PaddedLine line;
  TextList Tokens;
  Tokenize(line.Assign(c.exprText), Tokens);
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

TEST(TokenizerTest, LookAheadStopsAtTheEndOfTheLine) {
  PaddedLine line;
  TextList Tokens;
  Tokenize(line.Assign("A<"), Tokens);
  EXPECT_EQ(JoinList(Tokens), "A <");
  // A word that the line's end cuts off is no token, though the blanks of the padding
  // stand behind it.
  const std::string word = "AB%DEFGHIJKL+M:";
  Tokenize(line.Assign(std::string_view(word).substr(0, 12)), Tokens);
  EXPECT_EQ(JoinList(Tokens), "");
  Tokenize(line.Assign(std::string_view(word).substr(0, 13)), Tokens);
  EXPECT_EQ(JoinList(Tokens), "AB%DEFGHIJKL +");
  Tokenize(line.Assign(std::string_view(word).substr(0, 5)), Tokens);
  EXPECT_EQ(JoinList(Tokens), "");
  for (std::size_t length = 1; length <= 10; ++length) {
    Tokenize(line.Assign(std::string_view("ABCDEFGHIJK+L:").substr(0, length)), Tokens);
    EXPECT_EQ(JoinList(Tokens), "") << length;
  }
}

TEST(TokenizerTest, ALineOfMoreThanTwoHundredTokensIsTokenizedWhole) {
  std::string exprText;
  for (int i = 0; i < 150; ++i)
    exprText += "A%+";
  exprText += "B%:";
  PaddedLine line;
  TextList Tokens;
  Tokenize(line.Assign(exprText), Tokens);
  ASSERT_EQ(Tokens.Count(), 302);
  for (int i = 1; i <= 300; ++i)
    ASSERT_EQ(Tokens.At(i), i % 2 == 1 ? "A%" : "+") << i;
  EXPECT_EQ(Tokens.At(301), "B%");
  EXPECT_EQ(Tokens.At(302), ":");
  EXPECT_EQ(Tokens.At(303), "");
}

// A word ends at its delimiter whatever its length and whatever stands behind the
// delimiter, holds every character of the Other class before it, and is an operator only
// when it is one as a whole.
TEST(TokenizerTest, WordsOfEveryLengthEndAtTheirDelimiter) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (const char* delimiter : {" ", "+", "(", "<", ":"}) {
      for (const char* before : {"", "B% ", "((((((("}) {
        std::string word(length, 'W');
        if (length > 1) word[length / 2] = '%';
        // Bytes of every class behind the delimiter, within the sixteen classed with it.
        const std::string line = before + word + delimiter + "$$%X AND:";
        PaddedLine padded;
        TextList Tokens;
        Tokenize(padded.Assign(line), Tokens);
        const std::string at = "\"" + line + "\"";
        int found = 0;
        for (int i = 1; i <= Tokens.Count(); ++i) {
          if (Tokens.At(i) != word) continue;
          ++found;
          EXPECT_FALSE(Tokens.Entries[static_cast<std::size_t>(i - 1)].IsOperator()) << at;
        }
        EXPECT_EQ(found, 1) << at << " gives " << JoinList(Tokens);
        EXPECT_EQ(Tokens.At(Tokens.Count() - 1), "AND") << at;
      }
    }
  }
  for (const char* name : {"AND", "OR", "XOR", "NOT", "SIN", "ARCTAN", "LOG10", "EXP10", "99"}) {
    for (const char* behind : {" ", "(", "+", "<", ":"}) {
      const std::string line = std::string("A% ") + name + behind + "%%%%%%%%%:";
      PaddedLine padded;
      TextList Tokens;
      Tokenize(padded.Assign(line), Tokens);
      ASSERT_GE(Tokens.Count(), 2) << line;
      EXPECT_EQ(Tokens.At(2), name) << line;
      EXPECT_TRUE(Tokens.Entries[1].IsOperator()) << line;
    }
    // A character of the Other class right behind it makes the word an operand.
    const std::string line = std::string("A% ") + name + "%B:";
    PaddedLine padded;
    TextList Tokens;
    Tokenize(padded.Assign(line), Tokens);
    EXPECT_EQ(JoinList(Tokens), std::string("A% ") + name + "%B :");
    EXPECT_FALSE(Tokens.Entries[1].IsOperator()) << line;
  }
}

TEST(TokenizerTest, TokenizingIntoAUsedListGivesWhatAFreshListGets) {
  PaddedLine first;
  TextList used;
  Tokenize(first.Assign("LONG_FIRST_VARIABLE_NAME% + SECOND_LONG_NAME% * (C% - D%) >= 99:"), used);
  ASSERT_EQ(used.Count(), 12);
  for (const Case& c : kWorkedExamples) {
    PaddedLine line;
    TextList fresh;
    Tokenize(line.Assign(c.exprText), fresh);
    Tokenize(line.View(), used);
    EXPECT_EQ(JoinList(used), JoinList(fresh)) << "ExprText \"" << c.exprText << "\"";
    EXPECT_EQ(used.Count(), fresh.Count());
    EXPECT_EQ(used.At(used.Count() + 1), "");
  }
}

// The rules of the cut applied one byte at a time, every word looked up: each token's text
// and whether it is an operator.
std::vector<std::pair<std::string, bool>> CutByteByByte(std::string_view line) {
  std::vector<std::pair<std::string, bool>> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    const CharClass cls = ClassOfByte(static_cast<unsigned char>(line[i]));
    std::size_t size = 1;
    if (cls == CharClass::Word) {
      std::size_t end = i + 1;
      while (end < line.size() && !EndsWord(ClassOfByte(static_cast<unsigned char>(line[end]))))
        ++end;
      if (end == line.size()) break;
      size = end - i;
    } else if (cls == CharClass::Other || cls == CharClass::Blank) {
      ++i;
      continue;
    } else if (cls == CharClass::Relational && i + 1 < line.size() &&
               ClassOfByte(static_cast<unsigned char>(line[i + 1])) == CharClass::Relational) {
      size = 2;
    }
    const std::string_view text = line.substr(i, size);
    tokens.emplace_back(std::string(text), FindOperator(text) != 0);
    i += size;
  }
  return tokens;
}

std::vector<std::pair<std::string, bool>> CutByTokenize(std::string_view line, TextList& Tokens) {
  PaddedLine padded;
  Tokenize(padded.Assign(line), Tokens);
  std::vector<std::pair<std::string, bool>> tokens;
  for (int i = 1; i <= Tokens.Count(); ++i) {
    tokens.emplace_back(std::string(Tokens.At(i)),
                        Tokens.Entries[static_cast<std::size_t>(i - 1)].IsOperator());
  }
  return tokens;
}

// Lines from pieces of every class: words short and long (one longer than a block of 64
// bytes), operator words with and without a type character, runs of blanks and of bytes
// of no class.
std::string RandomLine(std::mt19937& random, std::size_t atLeast) {
  static const char* const kPieces[] = {
      "A",     "Z9",  "AND",
      "OR",    "NOT", "SIN",
      "LOG10", "99",  "AND%",
      "X%Y",   "%",   "$",
      " ",     "  ",  "+",
      "-",     "*",   "/",
      "(",     ")",   "<",
      ">",     "=",   ":",
      ",",     "\\",  "^",
      "\t",    ".",   "\x82",
      "3.5E",  "a%",  "@",
      "[",     "]",   ";",
      "_",     "`",   "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string line;
  while (line.size() < atLeast)
    line += kPieces[pick(random)];
  return line;
}

// Every byte value behind a word, at every place of a block of sixteen, ends the word or
// stays in it as its class says.
TEST(TokenizerTest, EveryByteEndsAWordAsItsClassSays) {
  TextList Tokens;
  for (int c = 0; c < 256; ++c) {
    for (std::size_t before = 0; before < 16; ++before) {
      const std::string line = std::string(before, 'W') + static_cast<char>(c) + "W:";
      ASSERT_EQ(CutByTokenize(line, Tokens), CutByteByByte(line))
          << "byte " << c << " at " << before;
    }
  }
}

// Lines of any length, words of any length at any place and a line of megabytes are cut
// as the rules cut them one byte at a time.
TEST(TokenizerTest, LinesOfEveryLengthAreCutAsByteByByte) {
  std::mt19937 random(20261222);
  TextList Tokens;
  for (int n = 0; n < 4000; ++n) {
    std::string line = RandomLine(random, static_cast<std::size_t>(n % 300));
    if (n % 2 == 0) line += ':';
    ASSERT_EQ(CutByTokenize(line, Tokens), CutByteByByte(line)) << "\"" << line << "\"";
  }
  for (std::size_t before = 0; before <= 140; ++before) {
    for (const char* word : {"W%", "WORD", "AND",
                             "LONG_WORD_OF_SEVENTY_BYTES_THAT_SPANS_A_BLOCK_EDGE_"
                             "WHEREVER_IT_STANDS%"}) {
      for (const char* behind : {"+B:", ":", "", " ", "%"}) {
        const std::string line = std::string(before, ' ') + word + behind;
        ASSERT_EQ(CutByTokenize(line, Tokens), CutByteByByte(line)) << "\"" << line << "\"";
      }
    }
  }
  for (const std::size_t length : {kLongLine - 1, kLongLine, kLongLine + 1, kLongLine + 70}) {
    for (const char* end : {"", ":", "+WORD", "+W%"}) {
      std::string line = RandomLine(random, length);
      line.resize(length);
      line += end;
      ASSERT_EQ(CutByTokenize(line, Tokens), CutByteByByte(line)) << line.size() << end;
    }
  }
}

}  // namespace
}  // namespace exprasm
