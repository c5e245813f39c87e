// What the generation driver and the operator templates share while one expression is
// walked: the tables, the generator state and the outputs, and the few operations on
// them (EmitLine, the operand stack, the accumulator bookkeeping).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.hpp"
#include "codegen/messages.hpp"
#include "codegen/type_model.hpp"
#include "frontend/operator_table.hpp"

namespace exprasm {

inline constexpr std::string_view kCrLf = "\r\n";

struct GeneratorContext {
  const OperatorTable& Operators;
  const TypedTables& Types;
  GeneratorState& State;
  std::string& OutputText;
  std::vector<std::string_view>& ScreenMessages;
  std::vector<std::string_view>& Messages;
  bool RpnFailed;
  bool& ExprError;
};

// Copies `n` bytes for EmitLine. The pieces of a line are a few bytes each, so up to 16
// bytes are moved by two overlapping loads of one width, with no library call.
inline void CopyLinePiece(char* to, const char* from, std::size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n >= 2) {
    std::uint16_t head, tail;
    std::memcpy(&head, from, 2);
    std::memcpy(&tail, from + n - 2, 2);
    std::memcpy(to, &head, 2);
    std::memcpy(to + n - 2, &tail, 2);
  } else if (n == 1) {
    *to = *from;
  }
}

// A piece of a line: a string literal (its bytes without the final NUL), or any text.
// Literals keep their length known at compile time, so that their copies are plain moves.
template <std::size_t N>
constexpr std::string_view LinePiece(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view LinePiece(std::string_view text) {
  return text;
}

// Appends CR LF and then the parts, joined without separator, to OutputText: the one
// way the code generator writes output. Appending in place keeps OutputText's storage.
// The line is joined in a small buffer and appended at once: one append per piece cost
// more than the copying itself.
template <typename... Parts>
void EmitLine(GeneratorContext& ctx, const Parts&... parts) {
  const std::size_t length = kCrLf.size() + (LinePiece(parts).size() + ...);
  constexpr std::size_t kLineBuffer = 128;
  if (length > kLineBuffer) {
    // A line with a long operand name.
    ctx.OutputText.append(kCrLf);
    (ctx.OutputText.append(LinePiece(parts)), ...);
    return;
  }
  char line[kLineBuffer];
  char* at = line;
  const auto copy = [&at](std::string_view piece) {
    CopyLinePiece(at, piece.data(), piece.size());
    at += piece.size();
  };
  copy(kCrLf);
  (copy(LinePiece(parts)), ...);
  ctx.OutputText.append(line, length);
}

// A message line of the generated text; it is also noted, without its comment mark, among
// the messages of the expression.
inline void EmitMessage(GeneratorContext& ctx, std::string_view message) {
  EmitLine(ctx, message);
  ctx.Messages.push_back(MessageText(message));
}
// A message that belongs on the screen, not in the generated text; noted likewise.
inline void ShowMessage(GeneratorContext& ctx, std::string_view message) {
  ctx.ScreenMessages.push_back(message);
  ctx.Messages.push_back(MessageText(message));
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
