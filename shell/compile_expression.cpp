// The one-line compiler: the edited line goes through upper-casing, the end mark ":",
// Tokenize, ConvertToRpn and GenerateCode, over state that the caller keeps and that
// is reset here for every expression, so that its storage is reused. The front end's
// operator rows and the generator's dispatch table meet here, the one place that sees both.
#include "shell/compile_expression.hpp"

#include <array>

#include "codegen/generator.hpp"
#include "frontend/tokenizer.hpp"

namespace exprasm {

namespace {

constexpr bool EveryDispatchItemIsARow() {
  for (const DispatchRow& row : kDispatchTable) {
    if (BuiltInRowOf(row.Item) == 0) return false;
  }
  return true;
}
static_assert(EveryDispatchItemIsARow(), "the dispatch table names rows of the operator table");
static_assert(kOperatorRows[BuiltInRowOf("") - 1].OpArity != 2,
              "the item after the last one reads as the empty text, which combines nothing");

// Entry r: the third value of row r and the first dispatch row with its text; entry 0
// stands for an operand.
constexpr auto kOperatorCodesByRow = [] {
  std::array<OperatorCode, kOperatorRowCount + 1> codes{};
  for (int row = 1; row <= kOperatorRowCount; ++row) {
    OperatorCode& code = codes[static_cast<std::size_t>(row)];
    code.OpArity = static_cast<std::int8_t>(kOperatorRows[row - 1].OpArity);
    for (const DispatchRow& dispatch : kDispatchTable) {
      if (dispatch.Item == kOperatorRows[row - 1].OpToken) {
        code.Dispatch = &dispatch;
        break;
      }
    }
  }
  return codes;
}();

}  // namespace

void LoadCompilerTables(CompilerTables& tables) {
  InitTypedTables(tables.Types);
  if (!tables.Operators.Loaded) LoadOperatorTable(tables.Operators);
  tables.Codes = {kOperatorCodesByRow, BuiltInRowOf("")};
}

void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state) {
  CompileExpression(tables, line, state, state.OutputText);
}

void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state,
                       std::string& out, OutputDrain* drain) {
  state.OutputText.clear();
  state.ExprError = false;
  state.ScreenMessages.clear();
  state.Messages.clear();

  UpperCase(line, state.ExprText);
  state.ExprText.push_back(':');  // the end mark of the expression for the front end

  const std::size_t start = out.size();
  TokenizeAndConvert(tables.Operators, state.ExprText, state.Tokens, state.RpnItems, state.Rpn,
                     out);
  // So far the text holds only the conversion's lines, one per unmatched ")".
  for (std::size_t at = start; at < out.size(); at += kRpnErrorLine.size())
    state.Messages.push_back(kRpnErrorLine.substr(2));

  GeneratorContext ctx{tables.Types,         tables.Codes,   state.Generator,     out,
                       state.ScreenMessages, state.Messages, state.Rpn.RpnFailed, state.ExprError};
  ctx.Drain = drain;
  // The front end's padded copy of ExprText, which it makes for every line short enough for
  // its joined texts, serves the generation too, which would copy it again: 4 113 against
  // 4 136 instructions a line (callgrind, 20 000 generated batch lines). A long line is
  // copied where the generation needs it: padded by the front end, the 20 MB line of make
  // bench took 15.0 bytes an input byte at its peak, against 13.4.
  if (TextListWriter::Takes(state.ExprText)) {
    GenerateCodeFromPadded(ctx, state.Tokens.PaddedLine, state.ExprText.size(),
                           state.RpnItems.Pieces());
  } else {
    GenerateCode(ctx, state.ExprText, state.RpnItems.Pieces());
  }
}

}  // namespace exprasm
