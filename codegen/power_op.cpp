// The power template "^": the base and the exponent go on the machine stack, the
// power routine of the type is called, and its text is appended after the expression.
#include "codegen/templates.hpp"

namespace exprasm {

void EmitPowerOp(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;

  const Operand R = PeekOperand(state, 0);
  const Operand L = PeekOperand(state, 1);
  int tR = R.Type;
  int tL = L.Type;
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

  const PaddedPiece marker = PushPattern(t);
  const PaddedPiece stackRegA = StackRegA(t);
  DropOperands(state, 2);

  // The base (the left-hand operand) lies below the exponent on the machine stack, so the
  // routine finds the exponent pushed last. An operand already there (its StackedMarker)
  // gets no line.
  if (state.AccBusy && state.PendingOperand) {
    // The accumulator holds the base; R arrived while it was busy.
    EmitLine(ctx, "! PUSH  ", stackRegA);
    if (R.Text != marker) EmitLine(ctx, "! PUSH  ", R.Text);
    state.PendingOperand = false;
  } else if (state.AccBusy) {
    // The accumulator holds the exponent.
    if (L.Text != marker) EmitLine(ctx, "! PUSH  ", L.Text);
    EmitLine(ctx, "! PUSH  ", stackRegA);
  } else {
    if (L.Text != marker) EmitLine(ctx, "! PUSH  ", L.Text);
    if (R.Text != marker) EmitLine(ctx, "! PUSH  ", R.Text);
    MarkAccumulatorLoaded(state, R.Text);
  }

  EmitLine(ctx, "! CALL  ", PowerRoutine(t));
  state.PowerType = t;
  PushAccMarker(state, t);
}

}  // namespace exprasm
