// The 1-based text list: reading outside 1..Count, operators read as their rows' texts,
// reuse of its storage after Clear, and the joined text that its writers keep beside it.
#include "frontend/text_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/list_text.hpp"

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

TEST(TextListTest, AppendKeepsTheEntriesButNotTheJoinedText) {
  TextList list;
  EXPECT_TRUE(list.JoinedKept) << "the empty list's joined text is empty";
  list.Line = "-A%";
  list.Append(TextPiece::Operand(1, 2));
  list.Append(TextPiece::Operator(BuiltInRowOf("-%")));
  EXPECT_FALSE(list.JoinedKept);
  EXPECT_EQ(testing::EachFollowedByBlank(list), "A% -% ");
  list.Clear();
  EXPECT_TRUE(list.JoinedKept);
  EXPECT_EQ(list.Joined.View(), "");
}

// Every piece of every length at every place of lines of 1 to 40 bytes, written as a cut
// token and as an entry that is its own text: the copies by the padding's length must give
// exactly the piece, also at the line's end and for pieces longer than the padding, and
// nothing of what a longer list wrote before may show through.
TEST(TextListTest, AWriterGivesEveryPieceAtEveryPlaceOfTheLine) {
  std::string storage;
  for (int i = 0; i < 40; ++i)
    storage += static_cast<char>('A' + i);
  TextList cut, own;
  std::string padded;
  for (std::size_t size = 1; size <= storage.size(); ++size) {
    const std::string_view line(storage.data(), size);
    for (std::size_t start = 0; start < size; ++start) {
      for (std::size_t length = 1; start + length <= size; ++length) {
        SCOPED_TRACE(std::string(line) + " from " + std::to_string(start) + " length " +
                     std::to_string(length));
        cut.Line = own.Line = line;
        {
          const std::string_view paddedLine = PadLine(line, padded);
          TextListWriter cutWriter(cut, 2, 2 * length, paddedLine);
          TextListWriter ownWriter(own, 2, 2 * length, paddedLine);
          cutWriter.AddCut(TextPiece::Operand(start, length), start, length);
          ownWriter.Add(TextPiece::Operand(start, length));
          cutWriter.AddCut(TextPiece::Operand(start, length), start, length);
          ownWriter.Add(TextPiece::Operand(start, length));
        }
        const std::string piece(line.substr(start, length));
        std::string twice = piece;
        twice.append(" ").append(piece).append(" ");
        for (const TextList* list : {&cut, &own}) {
          ASSERT_EQ(list->Count, 2);
          ASSERT_EQ(list->Joined.View(), twice);
          ASSERT_EQ(list->At(2), piece);
        }
      }
    }
  }
}

TEST(TextListTest, AWriterGivesEveryOperatorItsRowsText) {
  TextList list;
  list.Line = "A%";
  std::string expected, padded;
  {
    TextListWriter writer(list, kOperatorRowCount + 1,
                          2 + kOperatorRowCount * text_list_detail::kLongestOperator,
                          PadLine(list.Line, padded));
    for (int row = 1; row <= kOperatorRowCount; ++row) {
      writer.Add(TextPiece::Operator(row));
      expected += std::string(kOperatorRows[row - 1].OpToken) + " ";
    }
    writer.Add(TextPiece::Operand(0, 2));
    expected += "A% ";
  }
  EXPECT_EQ(list.Count, kOperatorRowCount + 1);
  EXPECT_EQ(list.Joined.View(), expected);
  EXPECT_EQ(list.Joined.View(), testing::EachFollowedByBlank(list));
}

}  // namespace
}  // namespace exprasm
