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
int SearchRows(const OperatorTable& table, std::string_view text) {
  for (int row = 1; row <= table.OpCount; ++row) {
    if (table.Row(row).OpToken == text) return row;
  }
  return 0;
}

std::vector<std::string> NearMisses(const OperatorTable& table) {
  std::vector<std::string> texts;
  for (int c = 0; c < 256; ++c) {
    texts.emplace_back(1, static_cast<char>(c));
    for (int d = 0; d < 256; ++d)
      texts.push_back({static_cast<char>(c), static_cast<char>(d)});
  }
  for (int row = 1; row <= table.OpCount; ++row) {
    const std::string token(table.Row(row).OpToken);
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

class OperatorIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadOperatorTable(table); }
  OperatorTable table;
};

TEST_F(OperatorIndexTest, EveryRowIsFoundAtItsOwnRow) {
  for (int row = 1; row <= table.OpCount; ++row) {
    const std::string token(table.Row(row).OpToken);
    EXPECT_EQ(FindOperator(table, token), row) << "\"" << token << "\"";
    EXPECT_EQ(FindOperator(table, token), SearchRows(table, token)) << "\"" << token << "\"";
  }
}

TEST_F(OperatorIndexTest, NearMissesAnswerAsTheRowSearchDoes) {
  int found = 0;
  for (const std::string& text : NearMisses(table)) {
    const int row = SearchRows(table, text);
    found += row != 0 ? 1 : 0;
    ASSERT_EQ(FindOperator(table, text), row) << "\"" << text << "\"";
    ASSERT_EQ(IsOperator(table, text), row != 0) << "\"" << text << "\"";
    ASSERT_EQ(OperatorPrecedence(table, text), row == 0 ? -1 : table.Row(row).OpPrecedence);
    ASSERT_EQ(OperatorArity(table, text), row == 0 ? 0 : table.Row(row).OpArity);
  }
  // The near misses include the texts themselves (a byte changed to itself), so some hit.
  EXPECT_GT(found, table.OpCount);
}

}  // namespace
}  // namespace exprasm
