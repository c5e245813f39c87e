// The one-operand templates "-%" (NEG) and "NOT", and the operand load they share with
// ABS. These lines use seven-character prefixes ("! MOV  ", "! POP  "), unlike the
// eight of the two-operand templates: that is the program's output format.
#include "codegen/templates.hpp"

namespace exprasm {

bool LoadSingleOperand(GeneratorContext& ctx, int& t) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;

  t = state.AccBusy == 1 ? state.AccType : EntryType(state, 0);
  if (t == kString) {
    EmitMessage(ctx, kNotNumericErrorComment);
    return false;
  }
  if (t == kUntyped) EmitMessage(ctx, kUntypedComment);

  const std::string& X = PopOperand(state);
  // With the accumulator busy, X stands for the value already in it and is dropped.
  if (state.AccBusy == 1) return true;
  if (X == Typed(types.PushPattern, t)) {
    EmitLine(ctx, "! POP  ", Typed(types.StackRegA, t));
  } else {
    EmitLine(ctx, "! MOV  ", Typed(types.RegA, t), ", ", X);
  }
  MarkAccumulatorLoaded(state, X);
  return true;
}

// PendingOperand is neither read nor changed here: an operand pending in front of
// the operator is dropped and stays pending for the next template.
void EmitUnaryOp(GeneratorContext& ctx, std::string_view OpText) {
  int t = kUntyped;
  if (!LoadSingleOperand(ctx, t)) return;
  EmitLine(ctx, OpText, "  ", Typed(ctx.Types.RegA, t));
  PushAccMarker(ctx, t);
}

}  // namespace exprasm
