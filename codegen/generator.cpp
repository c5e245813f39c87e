// The generation driver: walks the reverse Polish items once, keeps operands on
// OperandStack until an operator consumes them, saves the accumulator when an operand
// arrives that the next operator will not combine with it, and dispatches operators.
#include "codegen/generator.hpp"

#include <array>
#include <cstddef>

#include "codegen/dispatch_table.hpp"
#include "codegen/operand_stack.hpp"
#include "codegen/power_routines.hpp"
#include "codegen/templates.hpp"
#include "frontend/operator_table.hpp"

namespace exprasm {

namespace {

// The first dispatch row of every operator row's text, by row; none for most rows.
constexpr auto kDispatchOfRow = [] {
  std::array<const DispatchRow*, OpCount + 1> rows{};
  for (const DispatchRow& dispatch : kDispatchTable) {
    const int row = FindOperator(dispatch.Item);
    if (row == 0) throw "the dispatch table names rows of the operator table";
    if (rows[static_cast<std::size_t>(row)] == nullptr)
      rows[static_cast<std::size_t>(row)] = &dispatch;
  }
  return rows;
}();

// After the last item the next one is the empty text, whose arity is not 2.
constexpr int kArityAfterLast = OperatorArity("");
static_assert(kArityAfterLast != 2, "the item after the last one combines nothing");

// OperatorArity of an item: its row's, 0 for an operand.
int ArityOf(TextPiece item) {
  return item.IsOperator() ? OperatorRowAt(item.Row()).OpArity : 0;
}

// An operand arrives while the accumulator holds the last result and the next item
// will not combine the two: push the accumulator and leave a StackedMarker in place
// of the entry that stood for it.
void SaveAccumulator(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;
  EmitLine(ctx, "! PUSH  ", StackRegA(state.AccType));
  DropOperands(state, 1);
  PushOperand(state, StackedMarker(state.AccType));
  state.AccBusy = false;
}

void DrainIfFull(GeneratorContext& ctx) {
  if (ctx.Drain == nullptr || ctx.OutputText.size() < kDrainBytes) return;
  ctx.Drain->Take(ctx.OutputText);
  ctx.OutputText.clear();
}

// Runs the template of one operator item; then a failed conversion sets ExprError.
// Inlined into the walk, as are AccMarker and the pending case of LoadTwoOperands: a speed
// trick, 4 694 against 4 838 instructions a line with their calls (callgrind).
[[gnu::always_inline]] inline void DispatchOperator(GeneratorContext& ctx, TextPiece item) {
  ctx.Place = item.Place();
  // Operators without a template (the other functions, punctuation, "99") generate nothing.
  if (const DispatchRow* row = kDispatchOfRow[static_cast<std::size_t>(item.Row())]) {
    switch (row->Kind) {
      case Template::kBinary:
        EmitBinaryOp(ctx, row->Argument);
        break;
      case Template::kUnary:
        EmitUnaryOp(ctx, row->Argument);
        break;
      case Template::kCompare:
        EmitCompareOp(ctx, row->Argument);
        break;
      case Template::kPower:
        EmitPowerOp(ctx);
        break;
      case Template::kAbs:
        EmitAbsOp(ctx);
        break;
    }
  }
  if (ctx.RpnFailed) ctx.ExprError = true;
}

}  // namespace

void GenerateCode(GeneratorContext& ctx, PaddedView ExprText, std::span<const TextPiece> RpnItems) {
  GeneratorState& state = ctx.State;
  state.AccBusy = false;
  state.PendingOperand = false;
  state.OperandStack.clear();
  state.Line = ExprText;
  state.PowerType = 0;

  const std::size_t count = RpnItems.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TextPiece item = RpnItems[i];
    if (item.IsOperator()) {
      DispatchOperator(ctx, item);
      DrainIfFull(ctx);
      continue;
    }
    if (state.AccBusy) {
      const int nextArity = i + 1 < count ? ArityOf(RpnItems[i + 1]) : kArityAfterLast;
      if (nextArity != 2) {
        SaveAccumulator(ctx);
      } else {
        // The next two-operand operator takes the accumulator as its left operand.
        state.PendingOperand = true;
      }
    }
    PushOperand(state, OperandEntry::Piece(item.Start(), item.Length()));
  }
  AppendPowerRoutine(ctx, state.PowerType);
}

}  // namespace exprasm
