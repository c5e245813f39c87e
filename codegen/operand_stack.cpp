// The operand stack, the accumulator markers, and the operand loads that the templates
// share. Entries are views, so pushing and popping copy no text.
#include "codegen/operand_stack.hpp"

#include <array>
#include <cstddef>

namespace exprasm {

namespace {

// Every AccMarker there can be, so that a marker is a fixed text like the operands' pieces:
// "^" + RegA(t) + the type character, for t 0..3 and each byte, or no character after a
// load from a missing operand. At most five bytes each.
struct AccMarkerTexts {
  static constexpr std::size_t kNoChar = 256;
  // Padded, like every text the generator joins its lines from.
  struct Text {
    std::array<char, kPaddedBytes> Bytes{};
    std::size_t Length = 0;
  };
  std::array<std::array<Text, kNoChar + 1>, 4> ByType{};

  constexpr AccMarkerTexts() {
    for (std::size_t t = 0; t < ByType.size(); ++t) {
      for (std::size_t c = 0; c <= kNoChar; ++c) {
        Text& text = ByType[t][c];
        text.Bytes[text.Length++] = '^';
        for (char r : kTypedTables.RegA[t].View())
          text.Bytes[text.Length++] = r;
        if (c != kNoChar) text.Bytes[text.Length++] = static_cast<char>(c);
      }
    }
  }
};

constinit const AccMarkerTexts kAccMarkers;

}  // namespace

std::string_view AccMarker(int t, std::optional<char> AccTypeChar) {
  const std::size_t c =
      AccTypeChar ? static_cast<unsigned char>(*AccTypeChar) : AccMarkerTexts::kNoChar;
  const std::size_t type = static_cast<std::size_t>(t >= kUntyped && t <= kLong ? t : kUntyped);
  const AccMarkerTexts::Text& text = kAccMarkers.ByType[type][c];
  return {text.Bytes.data(), text.Length};
}

void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right) {
  state.AccBusy = true;
  state.AccTypeChar = right.empty() ? std::nullopt : std::optional<char>(right.back());
  state.AccType = TypeIndexOf(right);  // the type of its last character
}

bool LoadSingleOperand(GeneratorContext& ctx, int& t) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;

  t = state.AccBusy ? state.AccType : EntryType(state, 0);
  if (t == kString) {
    EmitMessage(ctx, Message::kNotNumericError);
    return false;
  }
  if (t == kUntyped) EmitMessage(ctx, Message::kUntyped);

  const std::string_view X = PopOperand(state);
  // With the accumulator busy, X stands for the value already in it and is dropped.
  if (state.AccBusy) return true;
  if (X == Typed(types.PushPattern, t)) {
    EmitLine(ctx, "! POP  ", Typed(types.StackRegA, t));
  } else {
    EmitLine(ctx, "! MOV  ", Typed(types.RegA, t), ", ", X);
  }
  MarkAccumulatorLoaded(state, X);
  return true;
}

std::string_view LoadTwoOperands(GeneratorContext& ctx, int t, std::string_view left,
                                 std::string_view right) {
  GeneratorState& state = ctx.State;
  const TypedTables& types = ctx.Types;
  const std::string_view marker = Typed(types.PushPattern, t);
  const std::string_view regA = Typed(types.RegA, t);
  const std::string_view regB = Typed(types.RegB, t);

  if (state.AccBusy && state.PendingOperand) {
    // The accumulator holds the left value; right is the operand kept for this operator.
    state.PendingOperand = false;
    return right;
  }
  if (state.AccBusy) {
    // The accumulator holds the right value: move it aside and fetch the left one.
    EmitLine(ctx, "! MOV   ", regB, ", ", regA);
    if (left == marker) {
      EmitLine(ctx, "! POP   ", Typed(types.StackRegA, t));
    } else {
      EmitLine(ctx, "! MOV   ", regA, ", ", left);
    }
    return regB;
  }
  // A saved right value lies above a saved left value on the machine stack.
  std::string_view source = right;
  if (right == marker) {
    EmitLine(ctx, "! POP   ", Typed(types.StackRegB, t));
    source = regB;
  }
  if (left == marker) {
    EmitLine(ctx, "! POP   ", Typed(types.StackRegA, t));
  } else {
    EmitLine(ctx, "! MOV   ", regA, ", ", left);
  }
  MarkAccumulatorLoaded(state, right);
  return source;
}

}  // namespace exprasm
