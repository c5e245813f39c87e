// The operand stack, the accumulator markers, and the operand loads that the templates
// share. Entries are views, so pushing and popping copy no text.
#include "codegen/operand_stack.hpp"

namespace exprasm {

void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right) {
  state.AccBusy = true;
  state.AccTypeChar = right.empty() ? std::nullopt : std::optional<char>(right.back());
  state.AccType = TypeIndexOf(right);  // the type of its last character
}

bool LoadSingleOperand(GeneratorContext& ctx, int& t) {
  GeneratorState& state = ctx.State;
  const Operand X = PeekOperand(state, 0);
  t = state.AccBusy ? state.AccType : X.Type;
  if (t == kString) {
    EmitMessage(ctx, Message::kNotNumericError);
    return false;
  }
  if (t == kUntyped) EmitMessage(ctx, Message::kUntyped);

  // With the accumulator busy, X stands for the value already in it and is dropped.
  DropOperands(state, 1);
  if (state.AccBusy) return true;
  if (X.Text == PushPattern(t)) {
    EmitLine(ctx, "! POP  ", StackRegA(t));
  } else {
    EmitLine(ctx, "! MOV  ", RegA(t), ", ", X.Text);
  }
  MarkAccumulatorLoaded(state, X.Text);
  return true;
}

PaddedPiece operand_stack_detail::BringLeftOperand(GeneratorContext& ctx, int t, PaddedPiece left,
                                                   PaddedPiece right) {
  GeneratorState& state = ctx.State;
  if (state.AccBusy) {
    // The accumulator holds the right value: move it aside and fetch the left one.
    EmitLine(ctx, "! MOV   ", RegB(t), ", ", RegA(t));
    if (left == PushPattern(t)) {
      EmitLine(ctx, "! POP   ", StackRegA(t));
    } else {
      EmitLine(ctx, "! MOV   ", RegA(t), ", ", left);
    }
    return RegB(t);
  }
  // A saved right value lies above a saved left value on the machine stack.
  PaddedPiece source = right;
  if (right == PushPattern(t)) {
    EmitLine(ctx, "! POP   ", StackRegB(t));
    source = RegB(t);
  }
  if (left == PushPattern(t)) {
    EmitLine(ctx, "! POP   ", StackRegA(t));
  } else {
    EmitLine(ctx, "! MOV   ", RegA(t), ", ", left);
  }
  MarkAccumulatorLoaded(state, right);
  return source;
}

}  // namespace exprasm
