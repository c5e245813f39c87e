// The generator's state: the operand stack and the model of the accumulator, reset by
// every generation, and the ABS label count, which lasts for the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codegen/type_model.hpp"

namespace exprasm {

// An entry of OperandStack: an operand item, a piece of the line, or a marker, one of the
// fixed texts. Eight bytes: operators that refuse their operands leave them on the stack,
// one for every few bytes of a line.
class OperandEntry {
 public:
  // The bytes [start, start + length) of the line.
  static OperandEntry Piece(std::uint32_t start, std::uint32_t length) { return {start, length}; }
  // The fixed text number `marker`.
  static OperandEntry Marker(std::uint32_t marker) { return {marker, kMarkerMark}; }

  bool IsMarker() const { return length_ == kMarkerMark; }
  std::uint32_t MarkerNumber() const { return start_; }
  PaddedPiece PieceOf(PaddedView line) const { return line.Piece(start_, length_); }

 private:
  OperandEntry(std::uint32_t start, std::uint32_t length) : start_(start), length_(length) {}

  // No line reaches 4 GB, so no piece has this length.
  static constexpr std::uint32_t kMarkerMark = UINT32_MAX;

  std::uint32_t start_;
  std::uint32_t length_;
};
static_assert(sizeof(OperandEntry) == 8);

// The accumulator is free (neither flag), busy (AccBusy: it holds the last result, not
// saved) or pending (both: the operand on top of OperandStack is to be combined with it
// by the next two-operand operator). The two are separate flags because a pending flag can
// outlive its state: a template that refuses its operands leaves it set, a save then frees
// the accumulator, and the next load makes it pending again without an operand of its own.
struct GeneratorState {
  // OperandStack[0] is the bottom; its size is the OperandCount. Clearing it keeps its
  // storage, so that a compile allocates nothing once an earlier one grew it.
  std::vector<OperandEntry> OperandStack;
  // The line whose pieces the operand entries are: ExprText, during a generation.
  PaddedView Line;
  bool AccBusy = false;
  bool PendingOperand = false;
  int AccType = kUntyped;
  // The type character of the value in the accumulator; none after a load from a missing
  // operand (the empty text).
  std::optional<char> AccTypeChar;
  int PowerType = 0;
  // Lives for the whole run: the labels of ABS are numbered 1, 2, 3 ... across all
  // expressions. Wide enough never to wrap.
  std::int64_t AbsLabelCount = 0;
};

}  // namespace exprasm
