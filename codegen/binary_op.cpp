// The two-operand arithmetic and logic template: "+", "-", "*", "/", "\", "AND", "OR",
// "XOR". It brings the left value into the accumulator, takes the right value from
// where it is (named operand, machine stack, or the accumulator moved to BX) and
// applies one instruction.
#include "codegen/templates.hpp"

namespace exprasm {

namespace {

// Bytes are unsigned: their multiplication and division use MUL and DIV.
std::string_view ByteForm(std::string_view op) {
  if (op == "! IMUL") return "! MUL ";
  if (op == "! IDIV") return "! DIV ";
  return op;
}

}  // namespace

void EmitBinaryOp(GeneratorContext& ctx, std::string_view op) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;

  const int tR = EntryType(state, 0);
  const int tL = EntryType(state, 1);
  if (tR != tL) {
    // This one message belongs on the screen, not in the generated text.
    ShowMessage(ctx, kMismatchShown);
    return;
  }
  if (tR == kString) return;
  if (tR == kUntyped) EmitMessage(ctx, kUntypedComment);
  const int t = tR;
  if (t == kByte) op = ByteForm(op);

  const std::string& right = PopOperand(state);
  const std::string& left = PopOperand(state);
  const std::string_view source = LoadTwoOperands(ctx, t, left, right);

  // A division of type 0 emits the empty sign-extension entry: an empty line.
  if (op == "! IDIV") EmitLine(ctx, Typed(types.SignExtendOp, t));
  EmitLine(ctx, op, "  ", Typed(types.RegA, t), ", ", source);
  PushAccMarker(ctx, t);
}

std::string_view LoadTwoOperands(GeneratorContext& ctx, int t, const std::string& left,
                                 const std::string& right) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;
  const std::string& marker = Typed(types.PushPattern, t);
  const std::string& regA = Typed(types.RegA, t);
  const std::string& regB = Typed(types.RegB, t);

  if (state.AccBusy == 1 && state.PendingOperand == 1) {
    // The accumulator holds the left value; right is the operand kept for this operator.
    state.PendingOperand = 0;
    return right;
  }
  if (state.AccBusy == 1) {
    // The accumulator holds the right value: move it aside and fetch the left one.
    EmitLine(ctx, "! MOV   ", regB, ", ", regA);
    if (left == marker) {
      EmitLine(ctx, "! POP   ", Typed(types.StackRegA, t));
    } else {
      EmitLine(ctx, "! MOV   ", regA, ", ", left);
    }
    return regB;
  }
  // A saved right value lies above a saved left value on the machine stack.
  std::string_view source = right;
  if (right == marker) {
    EmitLine(ctx, "! POP   ", Typed(types.StackRegB, t));
    source = regB;
  }
  if (left == marker) {
    EmitLine(ctx, "! POP   ", Typed(types.StackRegA, t));
  } else {
    EmitLine(ctx, "! MOV   ", regA, ", ", left);
  }
  MarkAccumulatorLoaded(state, right);
  return source;
}

}  // namespace exprasm
