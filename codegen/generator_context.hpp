// What the generation driver and the operator templates share while one expression is
// walked: the tables, the generator state and the outputs, and the few operations on
// them (EmitLine, the operand stack, the accumulator bookkeeping).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.hpp"
#include "codegen/type_model.hpp"
#include "frontend/operator_table.hpp"

namespace exprasm {

inline constexpr std::string_view kCrLf = "\r\n";

struct GeneratorContext {
  const OperatorTable& Operators;
  const TypedTables& Types;
  GeneratorState& State;
  std::string& OutputText;
  std::vector<std::string>& ScreenMessages;
  bool RpnFailed;
  bool& ExprError;
};

// Appends CR LF and then the parts, joined without separator, to OutputText: the one
// way the code generator writes output. Appending in place keeps OutputText's storage.
template <typename... Parts>
void EmitLine(GeneratorContext& ctx, const Parts&... parts) {
  ctx.OutputText.append(kCrLf);
  (ctx.OutputText.append(std::string_view(parts)), ...);
}

// Entry t of a typed table. A type outside 0..3 (a string) reads the empty entry 0;
// the templates stop before they get there, this only keeps a slip inside the table.
inline const std::string& Typed(const TypedTable& table, int t) {
  return table[t >= kUntyped && t <= kLong ? t : kUntyped];
}

// Puts `text` on top of OperandStack, reusing the storage of an entry left by an
// earlier expression when there is one.
void PushOperand(GeneratorState& state, std::string_view text);

// Removes the top entry and returns its text upper-cased; the empty text when the
// stack is empty. The reference stays valid until the next PushOperand.
const std::string& PopOperand(GeneratorState& state);

// The TypeIndex of the entry `depth` below the top (0 = top). An entry below the bottom
// of the stack reads as untyped.
int EntryType(const GeneratorState& state, int depth);

// Pushes the AccMarker "^" + RegA(t) + AccTypeChar: the result is in the accumulator.
void PushAccMarker(GeneratorContext& ctx, int t);

// The accumulator has just been loaded for an operation whose right-hand operand is
// `right`: it is busy, and its type is that of the last character of `right`.
void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right);

// Runs the template of one operator item; then a failed conversion sets ExprError.
void DispatchOperator(GeneratorContext& ctx, std::string_view item);

}  // namespace exprasm
