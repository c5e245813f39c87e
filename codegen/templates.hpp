// The operator code templates that DispatchOperator runs. Each reads the types of the
// entries on OperandStack, emits its lines and leaves an AccMarker for its result.
#pragma once

#include <string_view>

#include "codegen/generator_context.hpp"
#include "codegen/operand_stack.hpp"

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

}  // namespace exprasm
