// The 1-based text list: reading outside 1..Count, operators read as their rows' texts,
// reuse of its storage after Clear, and its joined text as the screen shows it.
#include "frontend/text_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/list_text.hpp"

namespace exprasm {
namespace {

TEST(TextListTest, EntriesOutsideOneToCountReadAsEmptyText) {
  TextList list;
  EXPECT_EQ(list.At(1), "");
  list.Clear("A%+");
  list.Append(TextPiece::Operand(0, 2));
  list.Append(TextPiece::Operator(FindOperator("+")));
  const int kOutside[] = {-1000, -1, 0, 3, 4, 1000};
  for (int index : kOutside)
    EXPECT_EQ(list.At(index), "") << "index " << index;
  EXPECT_EQ(list.At(1), "A%");
  EXPECT_EQ(list.At(2), "+");
}

TEST(TextListTest, AnOperatorReadsAsTheTextOfItsRow) {
  // The unary minus stands in the line as "-", and reads as its row's "-%".
  TextList list;
  list.Clear("-A%");
  list.Append(TextPiece::Operand(1, 2));
  list.Append(TextPiece::Operator(FindOperator("-%")));
  EXPECT_EQ(list.At(1), "A%");
  EXPECT_EQ(list.At(2), "-%");
  EXPECT_EQ(list.Pieces().size(), 2u);
}

TEST(TextListTest, ClearedEntriesReadAsEmptyThoughTheirStorageIsKept) {
  TextList list;
  list.Clear("A%B%C%");
  list.Append(TextPiece::Operand(0, 2));
  list.Append(TextPiece::Operand(2, 2));
  const TextPiece* storage = list.Entries.data();
  list.Clear(list.Line);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.At(1), "");
  EXPECT_EQ(list.At(2), "");
  list.Append(TextPiece::Operand(4, 2));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(1), "C%");
  EXPECT_EQ(list.At(2), "") << "the old second entry must not show through";
  EXPECT_EQ(list.Entries.data(), storage);
}

// Every piece of every length at every place of lines of 1 to 40 bytes: the copy of the
// padding's width must give exactly the piece, also at the line's end and for pieces longer
// than the padding, and the text appended to stays as it was.
TEST(TextListTest, TheJoinedTextHoldsEveryPieceAtEveryPlaceOfTheLine) {
  std::string storage;
  for (int i = 0; i < 40; ++i)
    storage += static_cast<char>('A' + i);
  TextList list;
  PaddedLine padded;
  TextBuffer joined;
  for (std::size_t size = 1; size <= storage.size(); ++size) {
    const std::string_view line(storage.data(), size);
    const PaddedView paddedLine = padded.Assign(line);
    for (std::size_t start = 0; start < size; ++start) {
      for (std::size_t length = 1; start + length <= size; ++length) {
        SCOPED_TRACE(std::string(line) + " from " + std::to_string(start) + " length " +
                     std::to_string(length));
        list.Clear(line);
        list.Append(TextPiece::Operand(start, length));
        list.Append(TextPiece::Operand(start, length));
        joined = "kept:";
        list.AppendJoined(0, 2, paddedLine, joined);
        const std::string piece(line.substr(start, length));
        std::string expected = "kept:";
        expected.append(piece).append(" ").append(piece).append(" ");
        ASSERT_EQ(joined.View(), expected);
        ASSERT_EQ(list.At(2), piece);
      }
    }
  }
}

TEST(TextListTest, TheJoinedTextGivesEveryOperatorItsRowsTextAndTakesSlices) {
  TextList list;
  list.Clear("A%");
  std::string expected;
  for (int row = 1; row <= OpCount; ++row) {
    list.Append(TextPiece::Operator(row));
    expected += std::string(OperatorRowAt(row).OpToken) + " ";
  }
  list.Append(TextPiece::Operand(0, 2));
  expected += "A% ";
  ASSERT_EQ(list.Count(), OpCount + 1);
  PaddedLine padded;
  const PaddedView line = padded.Assign(list.Line);
  TextBuffer whole;
  list.AppendJoined(0, static_cast<std::size_t>(list.Count()), line, whole);
  EXPECT_EQ(whole.View(), expected);
  EXPECT_EQ(whole.View(), testing::EachFollowedByBlank(list));
  // In slices, one after the other, the same text.
  TextBuffer sliced;
  for (std::size_t first = 0; first < static_cast<std::size_t>(list.Count()); first += 5)
    list.AppendJoined(first, std::min<std::size_t>(5, list.Count() - first), line, sliced);
  EXPECT_EQ(sliced.View(), expected);
}

}  // namespace
}  // namespace exprasm
