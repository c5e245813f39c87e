// The operator lookups go through an index; they must answer exactly what a search of the
// loaded rows, first equal row first, answers: for every row's text and for the texts that
// come near one (one byte changed, added or dropped; every text of one or two bytes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/operator_table.hpp"

namespace exprasm {
namespace {

// The lookup as the table defines it: the first row 1..OpCount with an equal text.
int SearchRows(std::string_view text) {
  for (int row = 1; row <= OpCount; ++row) {
    if (OperatorRowAt(row).OpToken == text) return row;
  }
  return 0;
}

std::vector<std::string> NearMisses() {
  std::vector<std::string> texts;
  for (int c = 0; c < 256; ++c) {
    texts.emplace_back(1, static_cast<char>(c));
    for (int d = 0; d < 256; ++d)
      texts.push_back({static_cast<char>(c), static_cast<char>(d)});
  }
  for (int row = 1; row <= OpCount; ++row) {
    const std::string token(OperatorRowAt(row).OpToken);
    for (std::size_t i = 0; i < token.size(); ++i) {
      std::string dropped = token;
      dropped.erase(i, 1);
      texts.push_back(dropped);
      for (int c = 0; c < 256; ++c) {
        std::string changed = token;
        changed[i] = static_cast<char>(c);
        texts.push_back(changed);
      }
    }
    for (int c = 0; c < 256; ++c) {
      texts.push_back(token + static_cast<char>(c));
      texts.push_back(static_cast<char>(c) + token);
    }
    texts.push_back(token + token);
  }
  texts.emplace_back(64, 'A');
  return texts;
}

TEST(OperatorIndexTest, EveryRowIsFoundAtItsOwnRow) {
  for (int row = 1; row <= OpCount; ++row) {
    const std::string token(OperatorRowAt(row).OpToken);
    EXPECT_EQ(FindOperator(token), row) << "\"" << token << "\"";
    EXPECT_EQ(FindOperator(token), SearchRows(token)) << "\"" << token << "\"";
  }
}

TEST(OperatorIndexTest, NearMissesAnswerAsTheRowSearchDoes) {
  int found = 0;
  for (const std::string& text : NearMisses()) {
    const int row = SearchRows(text);
    found += row != 0 ? 1 : 0;
    ASSERT_EQ(FindOperator(text), row) << "\"" << text << "\"";
    ASSERT_EQ(IsOperator(text), row != 0) << "\"" << text << "\"";
    ASSERT_EQ(OperatorPrecedence(text), row == 0 ? -1 : OperatorRowAt(row).OpPrecedence);
    ASSERT_EQ(OperatorArity(text), row == 0 ? 0 : OperatorRowAt(row).OpArity);
  }
  // The near misses include the texts themselves (a byte changed to itself), so some hit.
  EXPECT_GT(found, OpCount);
}

}  // namespace
}  // namespace exprasm
