// The one-line compiler: the edited line goes through upper-casing, the end mark ":",
// Tokenize, ConvertToRpn and GenerateCode, over state that the caller keeps and that
// is reset here for every expression, so that its storage is reused.
#include "shell/compile_expression.hpp"

#include "codegen/generator.hpp"
#include "frontend/tokenizer.hpp"
#include "frontend/upper_case.hpp"

namespace exprasm {

void CompileExpression(std::string_view line, CompilerState& state) {
  state.OutputText.clear();
  CompileExpression(line, state, state.OutputText, nullptr);
}

void CompileExpression(std::string_view line, CompilerState& state, TextBuffer& out,
                       OutputDrain* drain) {
  state.ExprError = false;
  state.ScreenMessages.clear();
  state.Messages.clear();

  UpperCase(line, state.ExprText);
  state.ExprText.push_back(':');  // the end mark of the expression for the front end

  Tokenize(state.ExprText, state.Tokens);
  ConvertToRpn(state.Tokens, state.RpnItems, state.Rpn, out, drain);

  GeneratorContext ctx{
      state.Generator, out,  state.ScreenMessages, state.Messages, state.Rpn.RpnFailed,
      state.ExprError, drain};
  GenerateCode(ctx, state.ExprText, state.RpnItems.Pieces());
}

}  // namespace exprasm
