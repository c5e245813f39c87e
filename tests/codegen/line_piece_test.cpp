// The copies texts are joined with: a piece by its length never writes past it; a piece of
// a padded line is copied whole at every length and place; and the generator reads every
// operand whole, wherever it stands in the line.
#include "codegen/line_piece.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/padded_line.hpp"
#include "frontend/text_buffer.hpp"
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
  ExpectEveryLengthCopied(CopyPiece, [](std::size_t n) { return n; });
}

TEST(LinePiece, APaddedCopyGivesThePieceAtEveryLengthAndPlace) {
  // No more than kPaddedBytes bytes, or the piece, are written, also for a piece at the
  // end of the line.
  std::string line;
  for (std::size_t n = 0; n < 40; ++n)
    line += static_cast<char>('a' + n % 26);
  PaddedLine padded;
  const PaddedView view = padded.Assign(line);
  EXPECT_EQ(view.Text(), line);
  for (std::size_t start = 0; start < line.size(); ++start) {
    for (std::size_t n = 1; start + n <= line.size(); ++n) {
      std::string room(64, kUntouched);
      char* end = view.CopyPiece(room.data(), start, n);
      const std::size_t written = std::max(n, kPaddedBytes);
      EXPECT_EQ(end, room.data() + n) << start << " " << n;
      EXPECT_EQ(room.substr(0, n), line.substr(start, n)) << start << " " << n;
      EXPECT_EQ(room.substr(written), std::string(64 - written, kUntouched)) << start << " " << n;
    }
  }
}

// Operands of every length, last in the line and elsewhere, of every type: each must
// reach the generated text whole, and nothing of what stands behind it.
TEST(LinePiece, TheGeneratorCopiesEveryOperandWhole) {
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
      CompileExpression(line, state);
      EXPECT_EQ(state.OutputText, expected);
      line = name;
      line.append("-").append(k).append(" ");
      expected = "\r\n! MOV   ";
      expected.append(reg).append(", ").append(name).append("\r\n! SUB   ");
      expected.append(reg).append(", ").append(k);
      CompileExpression(line, state);
      EXPECT_EQ(state.OutputText, expected);
    }
  }
}

}  // namespace
}  // namespace exprasm
