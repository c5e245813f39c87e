// A token or a reverse Polish item: an operand is a piece of ExprText, an operator is its
// row of the operator table, whose text it is. The front end makes them and the generator
// walks them; a 20 MB line can give millions, so each is eight bytes.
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
  // Row `row` (1-based) of the operator table.
  static TextPiece Operator(int row) { return TextPiece(static_cast<std::uint32_t>(row), 0); }

  bool IsOperator() const { return length_ == 0; }
  // The operator's row; 0 for an operand.
  int Row() const { return IsOperator() ? static_cast<int>(start_) : 0; }
  // The raw fields, for a copy that picks between the two kinds without a branch: an
  // operand's start and length; an operator's row and 0.
  std::uint32_t Start() const { return start_; }
  std::uint32_t Length() const { return length_; }
  // An operand's text in the line it was cut from.
  std::string_view OperandText(std::string_view line) const {
    return {line.data() + start_, length_};
  }

 private:
  TextPiece(std::uint32_t start, std::uint32_t length) : start_(start), length_(length) {}

  // No operand is empty, so a length of 0 tells an operator, and its start holds its row:
  // an operator's text is its row's, wherever it stood in the line.
  std::uint32_t start_ = 0;
  std::uint32_t length_ = 0;
};

}  // namespace exprasm
