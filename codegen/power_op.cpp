// The power template "^": the exponent and the base go on the machine stack, the
// power routine of the type is called, and its text is appended after the expression.
#include "codegen/templates.hpp"

namespace exprasm {

void EmitPowerOp(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;

  int tR = EntryType(state, 0);
  int tL = EntryType(state, 1);
  if (state.AccBusy == 1) {
    // The accumulator's type stands for both operands.
    tR = state.AccType;
    tL = state.AccType;
  }
  if (tR != tL) {
    EmitMessage(ctx, kMismatchComment);
    return;
  }
  if (tR == kString) {
    EmitMessage(ctx, kNotNumericComment);
    return;
  }
  if (tR == kUntyped) EmitMessage(ctx, kUntypedComment);
  const int t = tR;

  const std::string& marker = Typed(types.PushPattern, t);
  const std::string& stackRegA = Typed(types.StackRegA, t);
  const std::string& R = PopOperand(state);
  const std::string& L = PopOperand(state);

  // The right-hand operand goes on the machine stack before the left-hand one, unless
  // one of them is already there (its StackedMarker).
  if (state.AccBusy == 1 && state.PendingOperand == 1) {
    if (R != marker) EmitLine(ctx, "! PUSH  ", R);
    EmitLine(ctx, "! PUSH  ", stackRegA);
    state.PendingOperand = 0;
  } else if (state.AccBusy == 1) {
    EmitLine(ctx, "! PUSH  ", stackRegA);
    if (L != marker) EmitLine(ctx, "! PUSH  ", L);
  } else {
    if (R != marker) EmitLine(ctx, "! PUSH  ", R);
    if (L != marker) EmitLine(ctx, "! PUSH  ", L);
    MarkAccumulatorLoaded(state, R);
  }

  EmitLine(ctx, "! CALL  ", Typed(types.PowerRoutine, t));
  state.PowerType = t;
  PushAccMarker(ctx, t);
}

}  // namespace exprasm
