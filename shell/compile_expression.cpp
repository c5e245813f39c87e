// The one-line compiler: the edited line goes through upper-casing, the end mark ":",
// Tokenize, ConvertToRpn and GenerateCode, over state that the caller keeps and that
// is reset here for every expression, so that its storage is reused.
#include "shell/compile_expression.hpp"

#include "frontend/tokenizer.hpp"

namespace exprasm {

void LoadCompilerTables(CompilerTables& tables) {
  InitTypedTables(tables.Types);
  if (!tables.Operators.Loaded) LoadOperatorTable(tables.Operators);
}

void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state) {
  state.OutputText.clear();
  state.ExprError = false;
  state.ScreenMessages.clear();
  state.Messages.clear();
  state.Tokens.Clear();
  state.RpnItems.Clear();

  UpperCase(line, state.ExprText);
  state.ExprText.push_back(':');  // the end mark of the expression for the front end

  Tokenize(state.ExprText, state.Tokens);
  ConvertToRpn(tables.Operators, state.Tokens, state.RpnItems, state.Rpn, state.OutputText);
  // So far the text holds only the conversion's lines, one per unmatched ")".
  for (std::size_t at = 0; at < state.OutputText.size(); at += kRpnErrorLine.size())
    state.Messages.push_back(kRpnErrorLine.substr(2));
  GenerateCode(tables.Operators, tables.Types, state.RpnItems, state.Rpn.RpnFailed, state.Generator,
               state.OutputText, state.ExprError, state.ScreenMessages, state.Messages);
}

}  // namespace exprasm
