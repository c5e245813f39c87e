// The one-operand templates "-%" (NEG) and "NOT". These lines use seven-character prefixes ("! MOV
// ", "! POP  "), unlike the eight of the two-operand templates: that is the program's output
// format.
#include "codegen/templates.hpp"

namespace exprasm {

// PendingOperand is neither read nor changed here: an operand pending in front of
// the operator is dropped and stays pending for the next template.
void EmitUnaryOp(GeneratorContext& ctx, std::string_view OpText) {
  int t = kUntyped;
  if (!LoadSingleOperand(ctx, t)) return;
  EmitLine(ctx, OpText, "  ", RegA(t));
  PushAccMarker(ctx.State, t);
}

}  // namespace exprasm
