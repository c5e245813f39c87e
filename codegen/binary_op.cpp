// The two-operand arithmetic and logic template: "+", "-", "*", "/", "\", "AND", "OR",
// "XOR". It brings the left value into the accumulator, takes the right value from
// where it is (named operand, machine stack, or the accumulator moved to BX) and
// applies one instruction.
#include "codegen/templates.hpp"

namespace exprasm {

namespace {

// Bytes are unsigned: their multiplication and division use MUL and DIV.
constexpr std::string_view kByteMultiply = "! MUL ";
constexpr std::string_view kByteDivide = "! DIV ";

std::string_view ByteForm(std::string_view op) {
  if (op == "! IMUL") return kByteMultiply;
  if (op == "! IDIV") return kByteDivide;
  return op;
}

}  // namespace

void EmitBinaryOp(GeneratorContext& ctx, std::string_view op) {
  GeneratorState& state = ctx.State;

  const Operand right = PeekOperand(state, 0);
  const Operand left = PeekOperand(state, 1);
  if (right.Type != left.Type) {
    // This one message belongs on the screen, not in the generated text.
    ShowMessage(ctx, Message::kTypeMismatch);
    return;
  }
  if (right.Type == kString) return;
  if (right.Type == kUntyped) EmitMessage(ctx, Message::kUntyped);
  const int t = right.Type;
  if (t == kByte) op = ByteForm(op);

  DropOperands(state, 2);
  const PaddedPiece source = LoadTwoOperands(ctx, t, left.Text, right.Text);

  // A division of type 0 emits the empty sign-extension entry: an empty line. A byte DIV
  // divides all of AX, whose high byte nothing has cleared (a byte MUL leaves the high
  // byte of its product there): the dividend is AL alone.
  if (op == "! IDIV") EmitLine(ctx, SignExtendOp(t));
  if (op == kByteDivide) EmitLine(ctx, "! MOV   AH, 0");
  EmitLine(ctx, op, "  ", RegA(t), ", ", source);
  PushAccMarker(state, t);
}

}  // namespace exprasm
