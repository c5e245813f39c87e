// The comparison template ">", "<", "=", "<>": CMP, a set-on-condition into AL, and
// the widening of that byte to the operands' type. Its messages, unlike those of the
// other templates, do not begin with "'": that is the program's output format.
#include "codegen/templates.hpp"

namespace exprasm {

void EmitCompareOp(GeneratorContext& ctx, std::string_view SetText) {
  GeneratorState& state = ctx.State;

  // Both types come from the entries, whatever the accumulator holds.
  const int tR = EntryType(state, 0);
  const int tL = EntryType(state, 1);
  if (tR != tL) {
    EmitPlainMessage(ctx, Message::kTypeMismatch);
    return;
  }
  if (tR == kString) return;
  if (tR == kUntyped) EmitPlainMessage(ctx, Message::kUntyped);
  const int t = tR;

  const std::string_view R = PopOperand(state);
  const std::string_view L = PopOperand(state);

  std::string_view source;
  if (state.AccBusy && !state.PendingOperand && SetText == "! SETE " && L != PushPattern(t)) {
    // Equality does not depend on the order: compare the accumulator with L in place.
    source = L;
  } else {
    source = LoadTwoOperands(ctx, t, L, R);
  }

  // The CMP line names the accumulator as the loads do: a byte compare is of AL alone.
  EmitLine(ctx, "! CMP   ", RegA(t), ", ", source);
  EmitLine(ctx, SetText, " AL");
  if (t == kInteger) EmitLine(ctx, "! MOV   AH, 0");
  if (t == kLong) EmitLine(ctx, "! MOVZX EAX, AL");
  PushAccMarker(state, t);
}

}  // namespace exprasm
