// The one walk over a line that cuts the tokens and converts them as they are cut must
// leave exactly what Tokenize followed by ConvertToRpn leaves: the same pieces in both
// lists, the same stack, flag and error lines, on fresh and on used storage.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "frontend/reverse_polish.hpp"
#include "frontend/tokenizer.hpp"
#include "tests/support/list_text.hpp"

namespace exprasm {
namespace {

using testing::EachFollowedByBlank;
using testing::JoinList;
using testing::LoadedTable;

// The raw fields of every entry: an operand's start and length, an operator's row and 0.
std::vector<std::pair<std::uint32_t, std::uint32_t>> FieldsOf(const TextList& list) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fields;
  for (const TextPiece piece : list.Pieces())
    fields.emplace_back(piece.Start(), piece.Length());
  return fields;
}

// What one side leaves behind.
struct FrontEnd {
  TextList Tokens;
  TextList RpnItems;
  RpnState State;
  std::string OutputText = "kept ";
};

void ExpectSame(const FrontEnd& apart, const FrontEnd& together) {
  EXPECT_EQ(FieldsOf(together.Tokens), FieldsOf(apart.Tokens));
  EXPECT_EQ(together.Tokens.Count, apart.Tokens.Count);
  EXPECT_EQ(FieldsOf(together.RpnItems), FieldsOf(apart.RpnItems));
  EXPECT_EQ(together.RpnItems.Count, apart.RpnItems.Count);
  EXPECT_EQ(JoinList(together.RpnItems), JoinList(apart.RpnItems));
  EXPECT_EQ(together.RpnItems.Line.data(), apart.RpnItems.Line.data());
  EXPECT_EQ(together.RpnItems.Line.size(), apart.RpnItems.Line.size());
  EXPECT_EQ(together.State.RpnFailed, apart.State.RpnFailed);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> stackApart, stackTogether;
  for (const TextPiece piece : apart.State.OperatorStack.Entries())
    stackApart.emplace_back(piece.Start(), piece.Length());
  for (const TextPiece piece : together.State.OperatorStack.Entries())
    stackTogether.emplace_back(piece.Start(), piece.Length());
  EXPECT_EQ(stackTogether, stackApart);
  EXPECT_EQ(together.OutputText, apart.OutputText);
  // Both ways write the texts the screen shows beside the entries, but for a long line.
  const bool kept = together.Tokens.Line.size() <= TextListWriter::kMost;
  for (const FrontEnd* side : {&apart, &together}) {
    for (const TextList* list : {&side->Tokens, &side->RpnItems}) {
      EXPECT_EQ(list->JoinedKept, kept);
      if (kept) {
        EXPECT_EQ(list->Joined.View(), EachFollowedByBlank(*list));
      }
    }
  }
}

void Compare(const OperatorTable& table, const std::string& ExprText, FrontEnd& apart,
             FrontEnd& together) {
  SCOPED_TRACE(ExprText);
  Tokenize(table, ExprText, apart.Tokens);
  ConvertToRpn(table, apart.Tokens, apart.RpnItems, apart.State, apart.OutputText);
  TokenizeAndConvert(table, ExprText, together.Tokens, together.RpnItems, together.State,
                     together.OutputText);
  ExpectSame(apart, together);
}

// Lines as CompileExpression hands them on: upper-cased, with the end mark ":".
const char* const kLines[] = {
    // The conversion's rules: precedence, parentheses, prefix operators, ",".
    "A%+B%*3:",
    "(A%+B%)*3:",
    "A%^B%^C%:",
    "NOT A% AND B%:",
    "SIN(A%)^2:",
    "(SIN(A%))^2:",
    "MAX(A%,B%):",
    "A%=B% OR C%<D%:",
    "ABS(-INDEX?=964?-B?):",
    // The unary minus: first, after an operator, after "(" and ")", after an operand that
    // looks like an operator (">=" is none), twice in a row.
    "-A%^2:",
    "A%*-B%:",
    "A%--B%:",
    "(-B%):",
    "(A%)-B%:",
    "A%>=-B%:",
    "A% >= - B%:",
    "--A%:",
    "- - -:",
    "-:",
    // Unmatched parentheses: one line each, an empty stack, operators before and after.
    ")",
    "):",
    "A%)+B%):",
    "))(:",
    "A%+)*(B%:",
    "(((:",
    "((A%)))):",
    // Words that are operators and words that hold other characters.
    "A AND B OR C XOR NOT D:",
    "ANDY% + OR%:",
    "LOG10 X + EXP10 Y - ARCTAN(Z):",
    "99:",
    // Item texts longer than the line (every "-" becomes "-%"); names longer than eight
    // bytes, also as the last token; lines shorter than eight bytes.
    "-------A%:",
    "-(-(-(-B?))):",
    "VERYLONGNAME%+X%*ANOTHERLONGONE&:",
    "X%+ABCDEFGHIJKLMNOP%",
    "-A%:",
    "A%\tB%:",
    "%A + $B:",
    // Relational pairs and triples.
    "A<>=B:",
    "A<<<<<B:",
    "A<=>B:",
    "A=B:",
    "<:",
    "<>:",
    "< >:",
    // No end mark, blanks only, nothing.
    "A% + B%",
    "   ",
    "",
    ":",
    "::",
};

TEST(TokenizeAndConvertTest, LeavesWhatTokenizeAndConvertToRpnLeave) {
  for (const char* line : kLines) {
    FrontEnd apart, together;
    Compare(LoadedTable(), line, apart, together);
  }
}

TEST(TokenizeAndConvertTest, WithoutALoadedTableEveryTokenIsAnOperand) {
  const OperatorTable unloaded;
  for (const char* line : kLines) {
    FrontEnd apart, together;
    Compare(unloaded, line, apart, together);
    for (const TextPiece piece : together.Tokens.Pieces())
      EXPECT_FALSE(piece.IsOperator()) << line;
  }
}

// The longest line whose texts are joined, and the shortest that is too long, after it and
// before it: the entries are the same either way.
TEST(TokenizeAndConvertTest, LinesAroundTheLongestWithJoinedTexts) {
  std::string line;
  while (line.size() < TextListWriter::kMost - 6)
    line += "-A%*B?";
  line.resize(TextListWriter::kMost - 1);
  FrontEnd apart, together;
  for (const std::string& text : {line + ":", line + "+:", line + ":"}) {
    apart.OutputText.clear();
    together.OutputText.clear();
    Compare(LoadedTable(), text, apart, together);
  }
}

// Random lines over the characters and words that matter, each on storage that the line
// before used: a longer line before a shorter one leaves nothing behind on either side.
TEST(TokenizeAndConvertTest, RandomLinesOnUsedStorage) {
  const std::vector<std::string> pieces = {
      "A%", "B?", "C&",  "D$", "7",   "1.5", "X",   "(",     ")",    "+",  "-",  "*",
      "/",  "\\", "^",   ",",  ":",   "<",   ">",   "=",     " ",    "\t", "%",  "$",
      "!",  "#",  "AND", "OR", "NOT", "ABS", "SIN", "LOG10", "EXP2", "-%", "99", "ARCTAN"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 40);
  FrontEnd apart, together;
  for (int n = 0; n < 3000; ++n) {
    std::string line;
    for (int count = length(random); count > 0; --count)
      line += pieces[pick(random)];
    if (n % 4 != 0) line += ':';
    apart.OutputText.clear();
    together.OutputText.clear();
    Compare(LoadedTable(), line, apart, together);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace exprasm
