// Walks the reverse Polish items of one expression with an operand stack and a model
// of the accumulator, and writes the assembly text through EmitLine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/type_model.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

struct GeneratorState {
  // Reset at the start of every generation.
  std::vector<std::string> OperandStack;  // entry 0 is the bottom
  int OperandCount = 0;
  int AccBusy = 0;
  int AccType = 0;
  std::string AccTypeChar;  // one character, or empty
  int PendingOperand = 0;
  int PowerType = 0;
  // Lives for the whole run: the labels of ABS are numbered 1, 2, 3 ... across all
  // expressions. Wide enough never to wrap.
  std::int64_t AbsLabelCount = 0;
};

// Generates the code of `RpnItems` into `OutputText` (appending; every line is CR LF
// followed by the line). `RpnFailed` comes from the conversion; the first dispatched
// operator then sets `ExprError`. A message that belongs on the screen rather than in
// the text (the type mismatch of the arithmetic template) is appended to
// `ScreenMessages`, one entry per message, without its line break. Every message, in the
// text or for the screen, is also appended to `Messages`, without its comment mark "'".
void GenerateCode(const OperatorTable& operators, const TypedTables& tables,
                  const TextList& RpnItems, bool RpnFailed, GeneratorState& state,
                  std::string& OutputText, bool& ExprError,
                  std::vector<std::string_view>& ScreenMessages,
                  std::vector<std::string_view>& Messages);

}  // namespace exprasm
