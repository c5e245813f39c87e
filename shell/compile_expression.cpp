// The one-line compiler: the edited line goes through upper-casing, the end mark ":",
// Tokenize, ConvertToRpn and GenerateCode, over state that the caller keeps and that
// is reset here for every expression, so that its storage is reused.
#include "shell/compile_expression.hpp"

#include "codegen/generator.hpp"
#include "frontend/tokenizer.hpp"
#include "frontend/upper_case.hpp"

namespace exprasm {

void ReadExpression(std::string_view line, CompilerState& state) {
  state.ExprError = false;
  state.ScreenMessages.clear();
  state.Messages.clear();

  char* const text = state.ExprText.Resize(line.size() + 1);
  UpperCase(line, text);
  text[line.size()] = ':';  // the end mark of the expression for the front end

  Tokenize(state.ExprText.View(), state.Tokens);
}

void CompileTokens(CompilerState& state, TextBuffer& out, OutputDrain* drain, ItemRoom room) {
  if (room == ItemRoom::kOverTokens) {
    // Every item is a token already read, so that the items never overtake the token being
    // converted; the tokens' storage becomes the items'.
    ConvertToRpn(state.Tokens, state.Tokens, state.Rpn, out, drain);
    state.RpnItems = std::move(state.Tokens);
    state.Tokens = TextList{};
  } else {
    ConvertToRpn(state.Tokens, state.RpnItems, state.Rpn, out, drain);
  }

  GeneratorContext ctx{
      state.Generator, out,  state.ScreenMessages, state.Messages, state.Rpn.RpnFailed,
      state.ExprError, drain};
  GenerateCode(ctx, state.ExprText.View(), state.RpnItems.Pieces());
}

void CompileExpression(std::string_view line, CompilerState& state) {
  state.OutputText.clear();
  CompileExpression(line, state, state.OutputText, nullptr);
}

void CompileExpression(std::string_view line, CompilerState& state, TextBuffer& out,
                       OutputDrain* drain) {
  ReadExpression(line, state);
  CompileTokens(state, out, drain, ItemRoom::kBesideTokens);
}

}  // namespace exprasm
