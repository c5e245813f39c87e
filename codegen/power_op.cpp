// The power template "^": the exponent and the base go on the machine stack, the
// power routine of the type is called, and its text is appended after the expression.
#include "codegen/templates.hpp"

namespace exprasm {

void EmitPowerOp(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;

  int tR = EntryType(state, 0);
  int tL = EntryType(state, 1);
  if (state.AccBusy) {
    // The accumulator's type stands for both operands.
    tR = state.AccType;
    tL = state.AccType;
  }
  if (tR != tL) {
    EmitMessage(ctx, Message::kTypeMismatch);
    return;
  }
  if (tR == kString) {
    EmitMessage(ctx, Message::kNotNumeric);
    return;
  }
  if (tR == kUntyped) EmitMessage(ctx, Message::kUntyped);
  const int t = tR;

  const std::string_view marker = Typed(types.PushPattern, t);
  const std::string_view stackRegA = Typed(types.StackRegA, t);
  const std::string_view R = PopOperand(state);
  const std::string_view L = PopOperand(state);

  // The right-hand operand goes on the machine stack before the left-hand one, unless
  // one of them is already there (its StackedMarker).
  if (state.AccBusy && state.PendingOperand) {
    if (R != marker) EmitLine(ctx, "! PUSH  ", R);
    EmitLine(ctx, "! PUSH  ", stackRegA);
    state.PendingOperand = false;
  } else if (state.AccBusy) {
    EmitLine(ctx, "! PUSH  ", stackRegA);
    if (L != marker) EmitLine(ctx, "! PUSH  ", L);
  } else {
    if (R != marker) EmitLine(ctx, "! PUSH  ", R);
    if (L != marker) EmitLine(ctx, "! PUSH  ", L);
    MarkAccumulatorLoaded(state, R);
  }

  EmitLine(ctx, "! CALL  ", Typed(types.PowerRoutine, t));
  state.PowerType = t;
  PushAccMarker(state, t);
}

}  // namespace exprasm
