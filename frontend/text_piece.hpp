// A token or a reverse Polish item: an operand is a piece of ExprText, an operator is its
// row of the operator table, whose text it is, and its place in ExprText, where a message
// of its template points. The front end makes them and the generator walks them; a 20 MB
// line can give millions, so each is eight bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace exprasm {

class TextPiece {
 public:
  TextPiece() = default;
  // The bytes [start, start + length) of the line; an operand is never empty.
  static TextPiece Operand(std::size_t start, std::size_t length) {
    return TextPiece(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length));
  }
  // Row `row` (1-based) of the operator table, written at byte `place` of the line.
  static TextPiece Operator(int row, std::size_t place = 0) {
    return TextPiece(static_cast<std::uint32_t>(place),
                     kOperatorMark | static_cast<std::uint32_t>(row));
  }

  bool IsOperator() const { return (length_ & kOperatorMark) != 0; }
  // The operator's row; 0 for an operand.
  int Row() const { return IsOperator() ? static_cast<int>(length_ & ~kOperatorMark) : 0; }
  // Where the piece stands in the line, from 0: an operand's first byte, an operator's.
  std::uint32_t Place() const { return start_; }
  // An operand's start and length.
  std::uint32_t Start() const { return start_; }
  std::uint32_t Length() const { return length_; }
  // An operand's text in the line it was cut from.
  std::string_view OperandText(std::string_view line) const {
    return {line.data() + start_, length_};
  }

 private:
  TextPiece(std::uint32_t start, std::uint32_t length) : start_(start), length_(length) {}

  // No line reaches 2 GB, so the top bit of the length tells an operator, and the rest
  // holds its row: an operator's text is its row's, wherever it stood in the line.
  static constexpr std::uint32_t kOperatorMark = std::uint32_t{1} << 31;

  std::uint32_t start_ = 0;
  std::uint32_t length_ = 0;
};
static_assert(sizeof(TextPiece) == 8);

}  // namespace exprasm
