// The copies the generated lines are joined with: a piece by its length never writes past
// it; a padded piece is copied whole at every length, also from the end of its storage;
// and the generator reads every operand whole, wherever it stands in the line.
#include "codegen/line_piece.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell/compile_expression.hpp"

namespace exprasm {
namespace {

constexpr char kUntouched = '#';

// A text of `n` bytes standing at the very end of storage that has kPaddedBytes bytes
// behind it, as the generator's padded texts do.
struct PaddedSource {
  explicit PaddedSource(std::size_t n) : Storage(n + kPaddedBytes, '\0') {
    for (std::size_t i = 0; i < n; ++i)
      Storage[i] = static_cast<char>('a' + i % 26);
  }
  std::string_view Text(std::size_t n) const { return {Storage.data(), n}; }
  std::string Storage;
};

// Copies the text of every length from 0 to 40 with `copy` into room filled with
// kUntouched: the piece arrives whole, the copy gives the place behind it, and no byte from
// `written(n)` on is touched.
template <typename Copy, typename Written>
void ExpectEveryLengthCopied(Copy copy, Written written) {
  for (std::size_t n = 0; n <= 40; ++n) {
    const PaddedSource source(n);
    std::string room(64, kUntouched);
    char* end = copy(room.data(), source.Text(n));
    EXPECT_EQ(end, room.data() + n) << n;
    EXPECT_EQ(room.substr(0, n), source.Text(n)) << n;
    EXPECT_EQ(room.substr(written(n)), std::string(64 - written(n), kUntouched)) << n;
  }
}

TEST(LinePiece, ACopyByLengthWritesExactlyThePiece) {
  ExpectEveryLengthCopied(CopyLinePiece, [](std::size_t n) { return n; });
}

TEST(LinePiece, APaddedCopyGivesThePieceAtEveryLength) {
  // No more than kPaddedBytes bytes, or the piece, are written.
  ExpectEveryLengthCopied(CopyPaddedPiece, [](std::size_t n) {
    return n == 0 ? std::size_t{0} : std::max(n, kPaddedBytes);
  });
  // The empty text without storage.
  std::string room(4, kUntouched);
  EXPECT_EQ(CopyPaddedPiece(room.data(), std::string_view()), room.data());
  EXPECT_EQ(room, std::string(4, kUntouched));
}

TEST(LinePiece, APaddedLineIsTheLineAndBlanksBehindIt) {
  std::string copy = "a longer line that was here before";
  EXPECT_EQ(PadLine("A%+B%:", copy), "A%+B%:" + std::string(kPaddedBytes, ' '));
  EXPECT_EQ(PadLine("", copy), std::string(kPaddedBytes, ' '));
}

TEST(LinePiece, APaddedTextIsItsLiteral) {
  constexpr PaddedText kEmpty = "";
  constexpr PaddedText kFull = "0123456789ABCDEF";
  static_assert(kEmpty.View().empty());
  static_assert(kFull.View() == "0123456789ABCDEF");
  EXPECT_TRUE(PaddedText("! ADD ") == "! ADD ");
  EXPECT_FALSE(PaddedText("! ADD ") == "! ADD");
}

// Operands of every length, last in the line and elsewhere, of every type: each must
// reach the generated text whole, and nothing of what stands behind it.
TEST(LinePiece, TheGeneratorCopiesEveryOperandWhole) {
  CompilerTables tables;
  LoadCompilerTables(tables);
  CompilerState state;
  for (std::size_t n = 1; n <= 24; ++n) {
    for (const char type : std::string("?%&")) {
      const std::string name = std::string(n, 'Q') + type;
      const std::string k = std::string("K") + type;
      const std::string reg = type == '?' ? "AL" : type == '%' ? "AX" : "EAX";
      // The name last in the line, then first.
      std::string line = k;
      line.append("+").append(name);
      std::string expected = "\r\n! MOV   ";
      expected.append(reg).append(", ").append(k).append("\r\n! ADD   ");
      expected.append(reg).append(", ").append(name);
      CompileExpression(tables, line, state);
      EXPECT_EQ(state.OutputText, expected);
      line = name;
      line.append("-").append(k).append(" ");
      expected = "\r\n! MOV   ";
      expected.append(reg).append(", ").append(name).append("\r\n! SUB   ");
      expected.append(reg).append(", ").append(k);
      CompileExpression(tables, line, state);
      EXPECT_EQ(state.OutputText, expected);
    }
  }
}

}  // namespace
}  // namespace exprasm
