// The pipeline of one expression: the edited line upper-cased with the end mark ":",
// its tokens, its reverse Polish items and the generated text. The interactive driver and
// the batch mode both run it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator_context.hpp"
#include "codegen/generator_state.hpp"
#include "frontend/padded_line.hpp"
#include "frontend/reverse_polish.hpp"
#include "frontend/text_buffer.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

// Everything one expression produces, plus the generator state that lasts for the
// run. Owned by the caller and reused for every expression, so that its storage is
// reused too. Tokens and RpnItems are pieces of ExprText, so the state is not copied.
struct CompilerState {
  CompilerState() = default;
  CompilerState(const CompilerState&) = delete;
  CompilerState& operator=(const CompilerState&) = delete;

  // With blanks behind it, so that the screen lines copy its pieces at one width.
  PaddedLine ExprText;
  TextList Tokens;
  TextList RpnItems;
  RpnState Rpn;
  GeneratorState Generator;
  TextBuffer OutputText;  // as generated: CR LF before every line
  bool ExprError = false;
  // The messages of the generation for the screen, in order.
  std::vector<Message> ScreenMessages;
  // The messages of the generation in the order they were written; those of the
  // conversion are the places of the unmatched ")" in Rpn. ForEachMessage gives both.
  std::vector<PlacedMessage> Messages;
};

// Calls `visit(text, place)` for every message of the expression in the order it was
// written, each without the comment mark "'" and with the place in ExprText of what wrote
// it: "Error in Expression" once per unmatched ")", then those of the generation.
template <typename Visit>
void ForEachMessage(const CompilerState& state, Visit visit) {
  for (const std::uint32_t place : state.Rpn.UnmatchedPlaces)
    visit(kRpnErrorLine.substr(kCrLf.size()), std::size_t{place});
  for (const PlacedMessage& message : state.Messages)
    visit(message.Text(), std::size_t{message.Place});
}

// Whether the expression got a message.
inline bool HasMessages(const CompilerState& state) {
  return !state.Rpn.UnmatchedPlaces.empty() || !state.Messages.empty();
}

// Where the conversion writes the items: beside the tokens, which stay for the screen, or
// over them, for a line whose lists would otherwise stand twice in memory; Tokens is then
// empty, and its infix line must have been shown before.
enum class ItemRoom { kBesideTokens, kOverTokens };

// Resets the per-expression state, sets ExprText to the upper-cased line plus ":" and
// runs Tokenize.
void ReadExpression(std::string_view line, CompilerState& state);

// Runs ConvertToRpn and GenerateCode on the tokens that ReadExpression left, appending the
// text to `out`. With a drain, `out` is handed to it whenever kDrainBytes have gathered
// there, and the rest stays in `out`.
void CompileTokens(CompilerState& state, TextBuffer& out, OutputDrain* drain, ItemRoom room);

// Both, the text left in OutputText.
void CompileExpression(std::string_view line, CompilerState& state);

// Both, but the text is appended to `out` and OutputText stays empty, handed to `drain` as
// CompileTokens does.
void CompileExpression(std::string_view line, CompilerState& state, TextBuffer& out,
                       OutputDrain* drain);

}  // namespace exprasm
