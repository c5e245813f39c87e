// Converts the infix token list into reverse Polish order with a stack of pending
// operators, driven by the precedences of the operator table's rows.
#pragma once

#include <string_view>
#include <vector>

#include "frontend/text_buffer.hpp"
#include "frontend/text_drain.hpp"
#include "frontend/text_list.hpp"
#include "frontend/text_piece.hpp"

namespace exprasm {

// The conversion's own storage; it lives for the whole run and is reset by every call.
struct RpnState {
  // Operator rows, OperatorStack[0] the bottom; its size is the StackCount.
  std::vector<TextPiece> OperatorStack;
  // Set when a ")" met no matching "("; the generator reads it.
  bool RpnFailed = false;
  // Where in the line each unmatched ")" stands, in order.
  std::vector<std::uint32_t> UnmatchedPlaces;
};

// The line an unmatched ")" appends to the generated text.
inline constexpr std::string_view kRpnErrorLine = "\r\nError in Expression";

// Clears `RpnItems` and fills it from `Tokens`, whose line it shares. An unmatched ")"
// appends CR LF and "Error in Expression" to `OutputText` and sets `state.RpnFailed`;
// with a drain, OutputText is handed to it whenever kDrainBytes have gathered there (a
// line of ")" gives 21 bytes of text for a byte). Returns the number of unmatched ")".
int ConvertToRpn(const TextList& Tokens, TextList& RpnItems, RpnState& state,
                 TextBuffer& OutputText, OutputDrain* drain = nullptr);

}  // namespace exprasm
