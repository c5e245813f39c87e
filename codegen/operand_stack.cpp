// The operand stack, the accumulator markers, and the operand loads that the templates
// share. Entries are views, so pushing and popping copy no text.
#include "codegen/operand_stack.hpp"

namespace exprasm {

namespace {

// Every AccMarker there can be, for t 0..3 and each byte, or no character after a load
// from a missing operand: "^", RegA(t) and the character, at most five bytes.
struct AccMarkerTexts {
  static constexpr std::size_t kNoChar = 256;
  struct Text {
    std::array<char, 5> Bytes{};
    std::size_t Size = 0;
  };
  std::array<std::array<Text, kNoChar + 1>, 4> ByType{};

  constexpr AccMarkerTexts() {
    for (std::size_t t = 0; t < ByType.size(); ++t) {
      for (std::size_t c = 0; c <= kNoChar; ++c) {
        Text& text = ByType[t][c];
        text.Bytes[text.Size++] = '^';
        for (char r : RegA(static_cast<int>(t)))
          text.Bytes[text.Size++] = r;
        if (c != kNoChar) text.Bytes[text.Size++] = static_cast<char>(c);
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
  return {text.Bytes.data(), text.Size};
}

void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right) {
  state.AccBusy = true;
  state.AccTypeChar = right.empty() ? std::nullopt : std::optional<char>(right.back());
  state.AccType = TypeIndexOf(right);  // the type of its last character
}

bool LoadSingleOperand(GeneratorContext& ctx, int& t) {
  GeneratorState& state = ctx.State;
  t = state.AccBusy ? state.AccType : EntryType(state, 0);
  if (t == kString) {
    EmitMessage(ctx, Message::kNotNumericError);
    return false;
  }
  if (t == kUntyped) EmitMessage(ctx, Message::kUntyped);

  const std::string_view X = PopOperand(state);
  // With the accumulator busy, X stands for the value already in it and is dropped.
  if (state.AccBusy) return true;
  if (X == PushPattern(t)) {
    EmitLine(ctx, "! POP  ", StackRegA(t));
  } else {
    EmitLine(ctx, "! MOV  ", RegA(t), ", ", X);
  }
  MarkAccumulatorLoaded(state, X);
  return true;
}

std::string_view LoadTwoOperands(GeneratorContext& ctx, int t, std::string_view left,
                                 std::string_view right) {
  GeneratorState& state = ctx.State;
  if (state.AccBusy && state.PendingOperand) {
    // The accumulator holds the left value; right is the operand kept for this operator.
    state.PendingOperand = false;
    return right;
  }
  if (state.AccBusy) {
    // The accumulator holds the right value: move it aside and fetch the left one.
    EmitLine(ctx, "! MOV   ", RegB(t), ", ", RegA(t));
    if (left == PushPattern(t)) {
      EmitLine(ctx, "! POP   ", StackRegA(t));
    } else {
      EmitLine(ctx, "! MOV   ", RegA(t), ", ", left);
    }
    return RegB(t);
  }
  // A saved right value lies above a saved left value on the machine stack.
  std::string_view source = right;
  if (right == PushPattern(t)) {
    EmitLine(ctx, "! POP   ", StackRegB(t));
    source = RegB(t);
  }
  if (left == PushPattern(t)) {
    EmitLine(ctx, "! POP   ", StackRegA(t));
  } else {
    EmitLine(ctx, "! MOV   ", RegA(t), ", ", left);
  }
  MarkAccumulatorLoaded(state, right);
  return source;
}

}  // namespace exprasm
