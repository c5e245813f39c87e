// The operations on OperandStack and the accumulator bookkeeping that the generation
// driver and the templates share, and the operand loads the templates have in common.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codegen/generator_context.hpp"
#include "codegen/generator_state.hpp"

namespace exprasm {

namespace operand_stack_detail {

// The text of every marker: the AccMarkers there can be, for t 0..3 and each byte, or no
// character after a load from a missing operand ("^", RegA(t) and the character), then
// the StackedMarkers PushPattern(t) for t 0..3.
struct MarkerTexts {
  static constexpr std::size_t kNoChar = 256;
  static constexpr std::size_t kAccMarkersOfType = kNoChar + 1;
  static constexpr std::size_t kFirstStacked = 4 * kAccMarkersOfType;
  PaddedTexts<kFirstStacked + 4> Texts;

  constexpr MarkerTexts() {
    for (std::size_t t = 0; t < 4; ++t) {
      for (std::size_t c = 0; c <= kNoChar; ++c) {
        std::array<char, 8> bytes{};
        std::size_t size = 0;
        bytes[size++] = '^';
        for (char r : RegA(static_cast<int>(t)).Text())
          bytes[size++] = r;
        if (c != kNoChar) bytes[size++] = static_cast<char>(c);
        Texts.Set(t * kAccMarkersOfType + c, {bytes.data(), size});
      }
      Texts.Set(kFirstStacked + t, PushPattern(static_cast<int>(t)));
    }
  }
};

inline constinit const MarkerTexts kMarkers;

}  // namespace operand_stack_detail

// The text of an entry of OperandStack.
inline PaddedPiece EntryText(const GeneratorState& state, OperandEntry entry) {
  if (!entry.IsMarker()) return entry.PieceOf(state.Line);
  return operand_stack_detail::kMarkers.Texts[entry.MarkerNumber()];
}

// The StackedMarker PushPattern(t) as an entry.
inline OperandEntry StackedMarker(int t) {
  using operand_stack_detail::MarkerTexts;
  return OperandEntry::Marker(static_cast<std::uint32_t>(MarkerTexts::kFirstStacked) +
                              static_cast<std::uint32_t>(t));
}

// Puts `entry` on top of OperandStack.
inline void PushOperand(GeneratorState& state, OperandEntry entry) {
  state.OperandStack.push_back(entry);
}

// An entry of OperandStack as the templates read it: its text, and the TypeIndex of that
// text's last character.
struct Operand {
  PaddedPiece Text;
  int Type = kUntyped;
};

// The entry `depth` below the top (0 = top), read once for its text and its type. An entry
// below the bottom of the stack reads as the empty text, untyped.
inline Operand PeekOperand(const GeneratorState& state, std::size_t depth) {
  const std::vector<OperandEntry>& stack = state.OperandStack;
  if (depth >= stack.size()) return {};
  const PaddedPiece text = EntryText(state, stack[stack.size() - 1 - depth]);
  return {text, TypeIndexOf(text)};
}

// Removes the top `count` entries, or as many as there are.
inline void DropOperands(GeneratorState& state, std::size_t count) {
  std::vector<OperandEntry>& stack = state.OperandStack;
  stack.erase(stack.end() - static_cast<std::ptrdiff_t>(std::min(count, stack.size())),
              stack.end());
}

namespace operand_stack_detail {

// The rest of LoadTwoOperands, for an accumulator that does not hold the left value.
PaddedPiece BringLeftOperand(GeneratorContext& ctx, int t, PaddedPiece left, PaddedPiece right);

}  // namespace operand_stack_detail

// The AccMarker "^" + RegA(t) + AccTypeChar as an entry: the value is in the accumulator.
// Inline, for the walk (see DispatchOperator in generator.cpp).
inline OperandEntry AccMarker(int t, std::optional<char> AccTypeChar) {
  using operand_stack_detail::MarkerTexts;
  const std::size_t c =
      AccTypeChar ? static_cast<unsigned char>(*AccTypeChar) : MarkerTexts::kNoChar;
  const std::size_t type = static_cast<std::size_t>(t >= kUntyped && t <= kLong ? t : kUntyped);
  return OperandEntry::Marker(
      static_cast<std::uint32_t>(type * MarkerTexts::kAccMarkersOfType + c));
}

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
// type t were read and dropped: brings the left value into the accumulator (pending: it is
// there already; busy: the accumulator holds the right value, which moves to the second
// register; free: from a named operand or the machine stack) and gives the text that names
// the right value in the operation line. The pending case, in a chain the most frequent,
// is inline, for the walk (see DispatchOperator in generator.cpp).
inline PaddedPiece LoadTwoOperands(GeneratorContext& ctx, int t, PaddedPiece left,
                                   PaddedPiece right) {
  GeneratorState& state = ctx.State;
  if (state.AccBusy && state.PendingOperand) {
    // The accumulator holds the left value; right is the operand kept for this operator.
    state.PendingOperand = false;
    return right;
  }
  return operand_stack_detail::BringLeftOperand(ctx, t, left, right);
}

}  // namespace exprasm
