// The 1-based text list: reading outside 1..Count, operators read as their rows' texts,
// and reuse of its storage after Clear.
#include "frontend/text_list.hpp"

#include <gtest/gtest.h>

namespace exprasm {
namespace {

TEST(TextListTest, EntriesOutsideOneToCountReadAsEmptyText) {
  TextList list;
  EXPECT_EQ(list.At(1), "");
  list.Line = "A%+";
  list.Append(TextPiece::Operand(0, 2));
  list.Append(TextPiece::Operator(BuiltInRowOf("+")));
  const int kOutside[] = {-1000, -1, 0, 3, 4, 1000};
  for (int index : kOutside)
    EXPECT_EQ(list.At(index), "") << "index " << index;
  EXPECT_EQ(list.At(1), "A%");
  EXPECT_EQ(list.At(2), "+");
}

TEST(TextListTest, AnOperatorReadsAsTheTextOfItsRow) {
  // The unary minus stands in the line as "-", and reads as its row's "-%".
  TextList list;
  list.Line = "-A%";
  list.Append(TextPiece::Operand(1, 2));
  list.Append(TextPiece::Operator(BuiltInRowOf("-%")));
  EXPECT_EQ(list.At(1), "A%");
  EXPECT_EQ(list.At(2), "-%");
  EXPECT_EQ(list.Pieces().size(), 2u);
}

TEST(TextListTest, ClearedEntriesReadAsEmptyThoughTheirStorageIsKept) {
  TextList list;
  list.Line = "A%B%C%";
  list.Append(TextPiece::Operand(0, 2));
  list.Append(TextPiece::Operand(2, 2));
  const TextPiece* storage = list.Entries.data();
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.At(1), "");
  EXPECT_EQ(list.At(2), "");
  list.Append(TextPiece::Operand(4, 2));
  EXPECT_EQ(list.Count, 1);
  EXPECT_EQ(list.At(1), "C%");
  EXPECT_EQ(list.At(2), "") << "the old second entry must not show through";
  EXPECT_EQ(list.Entries.data(), storage);
}

}  // namespace
}  // namespace exprasm
