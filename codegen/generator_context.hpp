// What the generation driver and the operator templates share while one expression is
// walked: the tables, the generator state and the outputs, and the ways they write output.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/dispatch_table.hpp"
#include "codegen/generator_state.hpp"
#include "codegen/messages.hpp"
#include "codegen/type_model.hpp"

namespace exprasm {

inline constexpr std::string_view kCrLf = "\r\n";

struct GeneratorContext {
  const TypedTables& Types;
  const OperatorCodes& Codes;
  GeneratorState& State;
  std::string& OutputText;
  // The messages that belong on the screen rather than in the text.
  std::vector<std::string_view>& ScreenMessages;
  // Every message, in the text or for the screen, without its comment mark.
  std::vector<std::string_view>& Messages;
  bool RpnFailed;  // from the conversion; the first dispatched operator sets ExprError
  bool& ExprError;
};

// Copies the bytes of a line piece. The pieces are a few bytes each, so up to 16 bytes are
// moved by two overlapping loads of one width, with no library call. This and the line
// buffer of EmitLine are a speed trick that pays in instructions: callgrind over 20 000
// generated batch lines counts 6 884 per line with them, 7 511 with one append per piece
// and 8 073 with a buffer filled by memcpy; make bench's BM_CompileGeneratedLines shows
// 673 against 746 ns in one run and 676 against 678 ns in the next (the machine's noise).
inline char* CopyLinePiece(char* to, std::string_view piece) {
  const char* from = piece.data();
  const std::size_t n = piece.size();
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
  return to + n;
}

// A piece of a line: a string literal (its bytes without the final NUL), or any text.
// A literal's length is known at compile time, so that it costs no strlen.
template <std::size_t N>
constexpr std::string_view LinePiece(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view LinePiece(std::string_view text) {
  return text;
}

// Appends CR LF and then the parts, joined without separator, to OutputText: the one way
// the code generator writes output. The line is joined in a small buffer and appended at
// once (see CopyLinePiece for what that saves); a longer line is appended piece by piece.
template <typename... Parts>
void EmitLine(GeneratorContext& ctx, const Parts&... parts) {
  const std::string_view pieces[] = {kCrLf, LinePiece(parts)...};
  std::size_t length = 0;
  for (std::string_view piece : pieces)
    length += piece.size();
  constexpr std::size_t kLineBuffer = 128;
  if (length > kLineBuffer) {
    for (std::string_view piece : pieces)
      ctx.OutputText.append(piece);
    return;
  }
  char line[kLineBuffer];
  char* at = line;
  for (std::string_view piece : pieces)
    at = CopyLinePiece(at, piece);
  ctx.OutputText.append(line, length);
}

// A message as a comment line of the generated text; it is also noted among the messages.
inline void EmitMessage(GeneratorContext& ctx, Message message) {
  EmitLine(ctx, CommentText(message));
  ctx.Messages.push_back(MessageText(message));
}
// A message as a line of the generated text without the comment mark.
inline void EmitPlainMessage(GeneratorContext& ctx, Message message) {
  EmitLine(ctx, MessageText(message));
  ctx.Messages.push_back(MessageText(message));
}
// A message that belongs on the screen, not in the generated text.
inline void ShowMessage(GeneratorContext& ctx, Message message) {
  ctx.ScreenMessages.push_back(MessageText(message));
  ctx.Messages.push_back(MessageText(message));
}

// Entry t of a typed table. A type outside 0..3 (a string) reads the empty entry 0;
// the templates stop before they get there, this only keeps a slip inside the table.
inline std::string_view Typed(const TypedTable& table, int t) {
  return table[static_cast<std::size_t>(t >= kUntyped && t <= kLong ? t : kUntyped)];
}

}  // namespace exprasm
