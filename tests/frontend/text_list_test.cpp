// The 1-based text list: reading outside 1..Count, and reuse of its storage after Clear.
#include "frontend/text_list.hpp"

#include <gtest/gtest.h>

namespace exprasm {
namespace {

TEST(TextListTest, EntriesOutsideOneToCountReadAsEmptyText) {
  TextList list;
  EXPECT_EQ(list.At(1), "");
  list.Append("A%");
  list.Append("+");
  const int kOutside[] = {-1000, -1, 0, 3, 4, 1000};
  for (int index : kOutside)
    EXPECT_EQ(list.At(index), "") << "index " << index;
  EXPECT_EQ(list.At(1), "A%");
  EXPECT_EQ(list.At(2), "+");
}

TEST(TextListTest, ClearedEntriesReadAsEmptyThoughTheirStorageIsKept) {
  TextList list;
  list.Append("A%");
  list.Append("B%");
  list.Clear();
  EXPECT_EQ(list.Count, 0);
  EXPECT_EQ(list.At(1), "");
  EXPECT_EQ(list.At(2), "");
  list.Append("C%");
  EXPECT_EQ(list.Count, 1);
  EXPECT_EQ(list.At(1), "C%");
  EXPECT_EQ(list.At(2), "") << "the old second entry must not show through";
}

TEST(TextListTest, AppendAfterClearReusesTheStringStorage) {
  // Texts too long for the short-string buffer, so that a new allocation would show.
  TextList list;
  list.Append("A_VERY_LONG_VARIABLE_NAME_OF_THIRTY%");
  const char* storage = list.Entries[0].data();
  list.Clear();
  list.Append("SHORTER_BUT_STILL_LONG&");
  EXPECT_EQ(list.At(1), "SHORTER_BUT_STILL_LONG&");
  EXPECT_EQ(list.Entries[0].data(), storage);
}

}  // namespace
}  // namespace exprasm
