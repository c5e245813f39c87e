// Converts the infix token list into reverse Polish order with a stack of pending
// operators, driven by the precedences of the operator table's rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/text_buffer.hpp"
#include "frontend/text_drain.hpp"
#include "frontend/text_list.hpp"
#include "frontend/text_piece.hpp"

namespace exprasm {

// An operator waiting on OperatorStack: its row and where it stands in the line. Five
// bytes, without padding: a line of "(" stacks one for every byte.
struct [[gnu::packed]] StackedOperator {
  std::uint32_t Place;
  std::uint8_t Row;
};
static_assert(sizeof(StackedOperator) == 5);
static_assert(OpCount <= UINT8_MAX, "a row fits a byte");

// The conversion's own storage; it lives for the whole run and is reset by every call.
struct RpnState {
  // OperatorStack[0] is the bottom; its size is the StackCount.
  std::vector<StackedOperator> OperatorStack;
  // Set when a ")" met no matching "("; the generator reads it.
  bool RpnFailed = false;
  // Where in the line each unmatched ")" stands, in order.
  std::vector<std::uint32_t> UnmatchedPlaces;
};

// The line an unmatched ")" appends to the generated text.
inline constexpr std::string_view kRpnErrorLine = "\r\nError in Expression";

// Clears `RpnItems` and fills it from `Tokens`, whose line it shares; RpnItems may be
// Tokens itself, whose storage then takes the items. An unmatched ")"
// appends CR LF and "Error in Expression" to `OutputText` and sets `state.RpnFailed`;
// with a drain, OutputText is handed to it whenever kDrainBytes have gathered there (a
// line of ")" gives 21 bytes of text for a byte). Returns the number of unmatched ")".
int ConvertToRpn(const TextList& Tokens, TextList& RpnItems, RpnState& state,
                 TextBuffer& OutputText, OutputDrain* drain = nullptr);

}  // namespace exprasm
