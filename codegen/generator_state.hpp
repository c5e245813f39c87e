// The generator's state: the operand stack and the model of the accumulator, reset by
// every generation, and the ABS label count, which lasts for the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codegen/type_model.hpp"

namespace exprasm {

// The accumulator is free (neither flag), busy (AccBusy: it holds the last result, not
// saved) or pending (both: the operand on top of OperandStack is to be combined with it
// by the next two-operand operator). The two are separate flags because a pending flag can
// outlive its state: a template that refuses its operands leaves it set, a save then frees
// the accumulator, and the next load makes it pending again without an operand of its own.
struct GeneratorState {
  // OperandStack[0] is the bottom; its size is the OperandCount. Entries are views:
  // operand items (pieces of ExprText) and the fixed marker texts. Clearing it keeps its
  // storage, so that a compile allocates nothing once an earlier one grew it.
  std::vector<std::string_view> OperandStack;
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
