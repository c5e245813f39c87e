// The operator code templates that DispatchOperator runs. Each reads the types of the
// entries on OperandStack, emits its lines and leaves an AccMarker for its result.
#pragma once

#include <string_view>

#include "codegen/generator_context.hpp"

namespace exprasm {

// "+", "-", "*", "/", "\", "AND", "OR", "XOR"; `op` is the six-character mnemonic part.
void EmitBinaryOp(GeneratorContext& ctx, std::string_view op);
// "^": both operands on the machine stack and a call of the power routine.
void EmitPowerOp(GeneratorContext& ctx);
// ">", "<", "=", "<>"; `SetText` is the seven-character set instruction.
void EmitCompareOp(GeneratorContext& ctx, std::string_view SetText);
// "-%" and "NOT"; `OpText` is the six-character mnemonic part.
void EmitUnaryOp(GeneratorContext& ctx, std::string_view OpText);
// "ABS": compare, jump over a negation, and a label numbered for the whole run.
void EmitAbsOp(GeneratorContext& ctx);

// The common start of the one-operand templates: decides the type t (the accumulator's
// while it is busy), reports an untyped operand, and brings the operand into the
// accumulator unless it is there. False, after its message, for a string operand:
// then nothing was popped.
bool LoadSingleOperand(GeneratorContext& ctx, int& t);

// The common load of the two-operand templates, after the operands `left` and `right` of
// type t were popped: brings the left value into the accumulator (pending: it is there
// already; busy: the accumulator holds the right value, which moves to the second
// register; free: from a named operand or the machine stack) and gives the text that names
// the right value in the operation line.
std::string_view LoadTwoOperands(GeneratorContext& ctx, int t, const std::string& left,
                                 const std::string& right);

}  // namespace exprasm
