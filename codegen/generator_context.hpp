// What the generation driver and the operator templates share while one expression is
// walked: the generator state and the outputs, and the ways they write output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codegen/generator_state.hpp"
#include "codegen/line_piece.hpp"
#include "codegen/messages.hpp"
#include "frontend/text_buffer.hpp"
#include "frontend/text_drain.hpp"

namespace exprasm {

// OutputDrain takes the generated text while the generation goes on: a line of `-A%+`
// gives 21 bytes of text for a byte of input.

struct GeneratorContext {
  GeneratorState& State;
  TextBuffer& OutputText;
  // The messages that belong on the screen rather than in the text.
  std::vector<Message>& ScreenMessages;
  // Every message, in the text or for the screen, without its comment mark, at the place
  // of the operator being generated.
  std::vector<PlacedMessage>& Messages;
  bool RpnFailed;  // from the conversion; the first dispatched operator sets ExprError
  bool& ExprError;
  // Takes OutputText whenever kDrainBytes of it have gathered; none: the text stays there.
  OutputDrain* Drain = nullptr;
  // Where in ExprText the operator being generated stands.
  std::uint32_t Place = 0;
};

// Appends CR LF and then the parts, joined without separator, to OutputText: the one way
// the code generator writes output. The room for the whole line is made at once, and
// every part copied into it by its length, a padded piece (an operand, a register) at one
// width, a speed trick: 185.7 against 192.5 ms for 500 000 lines at -j 1 (4 201 against
// 4 398 instructions a line). Always inlined, a speed trick: 5 981 against 6 226
// instructions a line with a call for each of the thirty places (callgrind).
template <typename... Parts>
[[gnu::always_inline]] inline void EmitLine(GeneratorContext& ctx, const Parts&... parts) {
  const std::size_t length = kCrLf.size() + (LinePiece(parts).size() + ...);
  char* to = CopyPiece(ctx.OutputText.Room(length + kPaddedBytes), kCrLf);
  ((to = CopyLinePiece(to, LinePiece(parts))), ...);
  ctx.OutputText.Commit(length);
}

// A message as a comment line of the generated text; it is also noted among the messages.
inline void EmitMessage(GeneratorContext& ctx, Message message) {
  EmitLine(ctx, CommentText(message));
  ctx.Messages.push_back({ctx.Place, message});
}
// A message as a line of the generated text without the comment mark.
inline void EmitPlainMessage(GeneratorContext& ctx, Message message) {
  EmitLine(ctx, MessageText(message));
  ctx.Messages.push_back({ctx.Place, message});
}
// A message that belongs on the screen, not in the generated text.
inline void ShowMessage(GeneratorContext& ctx, Message message) {
  ctx.ScreenMessages.push_back(message);
  ctx.Messages.push_back({ctx.Place, message});
}

}  // namespace exprasm
