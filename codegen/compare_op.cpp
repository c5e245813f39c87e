// The comparison template ">", "<", "=", "<>": CMP, a set-on-condition into AL, and
// the widening of that byte to the operands' type. Its messages, unlike those of the
// other templates, do not begin with "'": that is the program's output format.
#include "codegen/templates.hpp"

namespace exprasm {

void EmitCompareOp(GeneratorContext& ctx, std::string_view SetText) {
  GeneratorState& state = ctx.State;

  // Both types come from the entries, whatever the accumulator holds.
  const Operand right = PeekOperand(state, 0);
  const Operand left = PeekOperand(state, 1);
  if (right.Type != left.Type) {
    EmitPlainMessage(ctx, Message::kTypeMismatch);
    return;
  }
  if (right.Type == kString) return;
  if (right.Type == kUntyped) EmitPlainMessage(ctx, Message::kUntyped);
  const int t = right.Type;

  DropOperands(state, 2);

  PaddedPiece source;
  if (state.AccBusy && !state.PendingOperand && SetText == "! SETE " &&
      left.Text != PushPattern(t)) {
    // Equality does not depend on the order: compare the accumulator with the left operand
    // in place.
    source = left.Text;
  } else {
    source = LoadTwoOperands(ctx, t, left.Text, right.Text);
  }

  // The CMP line names the accumulator as the loads do: a byte compare is of AL alone.
  EmitLine(ctx, "! CMP   ", RegA(t), ", ", source);
  EmitLine(ctx, SetText, " AL");
  if (t == kInteger) EmitLine(ctx, "! MOV   AH, 0");
  if (t == kLong) EmitLine(ctx, "! MOVZX EAX, AL");
  PushAccMarker(state, t);
}

}  // namespace exprasm
