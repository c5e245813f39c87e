// The pipeline of one expression: the edited line upper-cased with the end mark ":",
// its tokens, its reverse Polish items and the generated text. The interactive driver and
// the batch mode both run it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/dispatch_table.hpp"
#include "codegen/generator_context.hpp"
#include "codegen/generator_state.hpp"
#include "codegen/type_model.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/reverse_polish.hpp"
#include "frontend/text_list.hpp"
#include "frontend/upper_case.hpp"

namespace exprasm {

// Built-in tables, filled once at start-up and only read afterwards.
struct CompilerTables {
  OperatorTable Operators;
  TypedTables Types;
  // The generator's view of the operator table, joined from both at compile time.
  OperatorCodes Codes;
};

// Initialises the typed tables, then loads the operator table unless it is loaded.
void LoadCompilerTables(CompilerTables& tables);

// Everything one expression produces, plus the generator state that lasts for the
// run. Owned by the caller and reused for every expression, so that its storage is
// reused too. Tokens and RpnItems are pieces of ExprText, so the state is not copied.
struct CompilerState {
  CompilerState() = default;
  CompilerState(const CompilerState&) = delete;
  CompilerState& operator=(const CompilerState&) = delete;

  std::string ExprText;
  TextList Tokens;
  TextList RpnItems;
  RpnState Rpn;
  GeneratorState Generator;
  std::string OutputText;  // as generated: CR LF before every line
  bool ExprError = false;
  // The messages of the generation for the screen, each without its line break.
  std::vector<std::string_view> ScreenMessages;
  // Every message of the expression in the order it was written, each without the comment
  // mark "'": "Error in Expression" once per unmatched ")", then those of the generation.
  std::vector<std::string_view> Messages;
};

// Resets the per-expression state, sets ExprText to the upper-cased line plus ":",
// and runs Tokenize, ConvertToRpn and GenerateCode, which leave the text in OutputText.
void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state);

// The same, but the generated text is appended to `out`, and OutputText stays empty: batch
// mode generates straight into the text it writes out, which saves a copy of every byte.
// With a drain, `out` is handed to it whenever kDrainBytes have gathered there, and the
// rest stays in `out`: batch mode writes a long line's text out as it is generated.
void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state,
                       std::string& out, OutputDrain* drain = nullptr);

}  // namespace exprasm
