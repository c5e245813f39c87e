// Runs the whole compiler on one edited line: upper-casing, the end mark ":",
// tokens, reverse Polish items and the generated text. The interactive driver, the
// batch mode and the tests all go through here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.hpp"
#include "codegen/type_model.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/reverse_polish.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

// Built-in tables, filled once at start-up and only read afterwards.
struct CompilerTables {
  OperatorTable Operators;
  TypedTables Types;
};

// Initialises the typed tables, then loads the operator table unless it is loaded.
void LoadCompilerTables(CompilerTables& tables);

// Everything one expression produces, plus the generator state that lasts for the
// run. Owned by the caller and reused for every expression, so that its storage is
// reused too.
struct CompilerState {
  std::string ExprText;
  TextList Tokens;
  TextList RpnItems;
  RpnState Rpn;
  GeneratorState Generator;
  std::string OutputText;  // as generated: CR LF before every line
  bool ExprError = false;
  std::vector<std::string> ScreenMessages;  // messages of the generation for the screen
};

// The upper-casing of an edited line: a..z and seven letters of code page 437.
char UpperCaseChar(char c);
void UpperCase(std::string_view line, std::string& out);

// Resets the per-expression state, sets ExprText to the upper-cased line plus ":",
// and runs Tokenize, ConvertToRpn and GenerateCode.
void CompileExpression(const CompilerTables& tables, std::string_view line, CompilerState& state);

}  // namespace exprasm
