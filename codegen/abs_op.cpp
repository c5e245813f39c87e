// The ABS template: compare with zero, jump over a negation when greater, and a label
// of its own. The labels are numbered by AbsLabelCount for the whole run, so that the
// code of several expressions can stand in one file.
#include <charconv>

#include "codegen/templates.hpp"

namespace exprasm {

void EmitAbsOp(GeneratorContext& ctx) {
  int t = kUntyped;
  if (!LoadSingleOperand(ctx, t)) return;  // a refused call uses no number

  GeneratorState& state = ctx.State;
  ++state.AbsLabelCount;
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, state.AbsLabelCount).ptr;
  const std::string_view number(digits, static_cast<std::size_t>(end - digits));

  const PaddedPiece regA = RegA(t);
  EmitLine(ctx, "! CMP  ", regA, ",0");
  EmitLine(ctx, "! JG  AbsDone", number);
  EmitLine(ctx, "! NEG  ", regA);
  EmitLine(ctx, "AbsDone", number, ":");
  PushAccMarker(state, t);
}

}  // namespace exprasm
