// The operations on OperandStack and the accumulator bookkeeping that the generation
// driver and the templates share, and the operand loads the templates have in common.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "codegen/generator_context.hpp"
#include "codegen/generator_state.hpp"

namespace exprasm {

// Puts `text` on top of OperandStack; it must outlive the generation (a piece of
// ExprText or a fixed text).
inline void PushOperand(GeneratorState& state, std::string_view text) {
  state.OperandStack.push_back(text);
}

// Removes the top entry and returns it; the empty text when the stack is empty.
inline std::string_view PopOperand(GeneratorState& state) {
  if (state.OperandStack.empty()) return {};
  const std::string_view top = state.OperandStack.back();
  state.OperandStack.pop_back();
  return top;
}

// The TypeIndex of the entry `depth` below the top (0 = top). An entry below the bottom
// of the stack reads as untyped.
inline int EntryType(const GeneratorState& state, std::size_t depth) {
  const std::vector<std::string_view>& stack = state.OperandStack;
  if (depth >= stack.size()) return kUntyped;
  return TypeIndexOf(stack[stack.size() - 1 - depth]);
}

// The AccMarker "^" + RegA(t) + AccTypeChar: the value is in the accumulator. A fixed
// text, like the operands' pieces, so that the stack's views stay valid.
std::string_view AccMarker(int t, std::optional<char> AccTypeChar);

// Pushes the AccMarker of the accumulator's value of type t: the result is there.
inline void PushAccMarker(GeneratorState& state, int t) {
  PushOperand(state, AccMarker(t, state.AccTypeChar));
}

// The accumulator has just been loaded for an operation whose right-hand operand is
// `right`: it is busy, and its type is that of the last character of `right`.
void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right);

// The common start of the one-operand templates: decides the type t (the accumulator's
// while it is busy), reports an untyped operand, and brings the operand into the
// accumulator unless it is there. False, after its message, for a string operand:
// then nothing was popped.
bool LoadSingleOperand(GeneratorContext& ctx, int& t);

// The common load of the two-operand templates, after the operands `left` and `right` of
// type t were popped: brings the left value into the accumulator (pending: it is there
// already; busy: the accumulator holds the right value, which moves to the second
// register; free: from a named operand or the machine stack) and gives the text that names
// the right value in the operation line.
std::string_view LoadTwoOperands(GeneratorContext& ctx, int t, std::string_view left,
                                 std::string_view right);

}  // namespace exprasm
