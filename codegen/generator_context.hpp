// What the generation driver and the operator templates share while one expression is
// walked: the tables, the generator state and the outputs, and the ways they write output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/dispatch_table.hpp"
#include "codegen/generator_state.hpp"
#include "codegen/line_piece.hpp"
#include "codegen/messages.hpp"
#include "codegen/type_model.hpp"

namespace exprasm {

// Storage where GenerateCode gathers the lines of one expression, to append them to
// OutputText at once instead of line by line: see EmitLine. While the lines are gathered,
// every piece of them but a literal can be copied as a padded piece (CopyPaddedPiece):
// the tables' texts are padded, and GenerateCode reads the operands from a padded copy
// of ExprText.
struct GatheredText {
  char* Data;
  std::size_t Size;
  std::size_t Capacity;
};

// Takes the generated text while the generation goes on, so that the text of a long
// expression never stands whole in memory: a line of `-A%+` gives 21 bytes of text for a
// byte of input. What is handed on is final; it is not read again.
class OutputDrain {
 public:
  virtual void Take(std::string_view text) = 0;

 protected:
  ~OutputDrain() = default;
};

// OutputText is handed to the drain once it holds this much.
inline constexpr std::size_t kDrainBytes = std::size_t{1} << 20;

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
  // Set while GenerateCode walks the items; the templates run alone append to OutputText.
  GatheredText* Gathered = nullptr;
  // Takes OutputText whenever kDrainBytes of it have gathered; none: the text stays there.
  OutputDrain* Drain = nullptr;
};

// Hands OutputText to the drain and empties it.
void DrainOutput(GeneratorContext& ctx);

// Appends what is gathered to OutputText and empties the storage; OutputText goes to the
// drain, if there is one, once it has grown to kDrainBytes.
inline void FlushGathered(GeneratorContext& ctx) {
  if (ctx.Gathered != nullptr && ctx.Gathered->Size != 0) {
    ctx.OutputText.append(ctx.Gathered->Data, ctx.Gathered->Size);
    ctx.Gathered->Size = 0;
  }
  // Also when nothing was gathered: a line too long to gather was appended directly.
  if (ctx.Drain != nullptr && ctx.OutputText.size() >= kDrainBytes) DrainOutput(ctx);
}

// A literal is copied by its length, which is known where it is written; any other piece
// of a gathered line as a padded piece.
template <std::size_t N>
inline char* CopyGatheredPiece(char* to, const char (&literal)[N]) {
  return CopyLinePiece(to, LinePiece(literal));
}
inline char* CopyGatheredPiece(char* to, std::string_view piece) {
  return CopyPaddedPiece(to, piece);
}

// Appends CR LF and then the parts, joined without separator, to OutputText: the one way
// the code generator writes output. The line is joined where GenerateCode gathers the
// expression's lines, or in a small buffer appended at once (see CopyLinePiece for what
// that saves); a longer line is appended piece by piece.
//
// Always inlined: called out of line, each of the thirty places paid for a call that
// saved and restored registers around a copy of some twenty bytes. 200 000 generated lines
// compiled in one process take 481 against 512 ns a line (fastest of 15 runs, three
// interleaved rounds); 500 000 lines in batch mode with -j 1, 389 against 409 ms.
template <typename... Parts>
[[gnu::always_inline]] inline void EmitLine(GeneratorContext& ctx, const Parts&... parts) {
  // Folded over the parts, not looped over an array of them: the sum read the array's
  // sizes back in one vector load from the separate stores that had just filled it, and
  // the processor stalls on that. Callgrind over 20 000 generated batch lines counts 6 014
  // instructions per line folded and 6 161 with the array; 500 000 lines with -j 1 take
  // 0.49 s against 0.51 s (the fastest of seven runs each).
  const std::size_t length = kCrLf.size() + (LinePiece(parts).size() + ...);
  constexpr std::size_t kLineBuffer = 128;
  if (length > kLineBuffer) {
    FlushGathered(ctx);
    ctx.OutputText.append(kCrLf);
    (ctx.OutputText.append(LinePiece(parts)), ...);
    return;
  }
  if (GatheredText* gathered = ctx.Gathered) {
    // A padded piece at the end of the line is copied as kPaddedBytes bytes.
    if (gathered->Capacity - gathered->Size < kLineBuffer + kPaddedBytes) FlushGathered(ctx);
    char* at = CopyLinePiece(gathered->Data + gathered->Size, kCrLf);
    ((at = CopyGatheredPiece(at, parts)), ...);
    gathered->Size += length;
    return;
  }
  char line[kLineBuffer];
  char* at = CopyLinePiece(line, kCrLf);
  ((at = CopyLinePiece(at, LinePiece(parts))), ...);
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
