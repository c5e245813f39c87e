// The one-line compiler: the edited line goes through upper-casing, the end mark ":",
// Tokenize, ConvertToRpn and GenerateCode, over state that the caller keeps and that
// is reset here for every expression, so that its storage is reused.
#include "codegen/expression_compiler.hpp"

#include "codegen/upper_case.hpp"
#include "frontend/tokenizer.hpp"

namespace exprasm {

void LoadCompilerTables(CompilerTables& tables) {
  InitTypedTables(tables.Types);
  if (!tables.Operators.Loaded) LoadOperatorTable(tables.Operators);
}

char UpperCaseChar(char c) {
  return UpperCaseByte(c);
}

void UpperCase(std::string_view line, std::string& out) {
  out.resize(line.size());
  for (std::size_t i = 0; i < line.size(); ++i)
    out[i] = UpperCaseByte(line[i]);
}

void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state) {
  state.OutputText.clear();
  state.ExprError = false;
  state.ScreenMessages.clear();
  state.Tokens.Clear();
  state.RpnItems.Clear();

  UpperCase(line, state.ExprText);
  state.ExprText.push_back(':');  // the end mark of the expression for the front end

  Tokenize(state.ExprText, state.Tokens);
  ConvertToRpn(tables.Operators, state.Tokens, state.RpnItems, state.Rpn, state.OutputText);
  GenerateCode(tables.Operators, tables.Types, state.RpnItems, state.Rpn.RpnFailed, state.Generator,
               state.OutputText, state.ExprError, state.ScreenMessages);
}

}  // namespace exprasm
