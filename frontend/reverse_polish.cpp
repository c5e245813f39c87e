// Converts the infix token list into reverse Polish order, one token after the other.
#include "frontend/reverse_polish.hpp"

#include "frontend/rpn_converter.hpp"

namespace exprasm {

void ConvertToRpn(const OperatorTable& /*table*/, const TextList& Tokens, TextList& RpnItems,
                  RpnState& state, std::string& OutputText) {
  RpnConverter converter(RpnItems, state, OutputText);
  RpnItems.Line = Tokens.Line;
  // Copies of the tokens: renaming a minus never changes Tokens.
  for (const TextPiece T : Tokens.Pieces()) {
    if (T.IsOperator()) {
      converter.Operator(T);
    } else {
      converter.Operand(T);
    }
  }
  // No final emptying: the ":" of the line has already flushed the stack and stays on it.
}

}  // namespace exprasm
