// Converts the infix token list into reverse Polish order with a stack of pending
// operators, driven by the precedences of the operator table's rows.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/text_piece.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

// The stack of pending operators. The conversion pushes and pops through pointers of its
// own into Room, and leaves the count in Size: see RpnConverter.
struct OperatorStackRoom {
  std::vector<TextPiece> Room;  // Room[0] is the bottom; entries past Size are room kept
  std::size_t Size = 0;

  int Count() const { return static_cast<int>(Size); }
  // The entries from the bottom.
  std::span<const TextPiece> Entries() const { return {Room.data(), Size}; }
};

// The conversion's own storage; it lives for the whole run and is reset by every call.
struct RpnState {
  OperatorStackRoom OperatorStack;  // operator rows; its count is the StackCount
  // Set when a ")" met no matching "("; the generator reads it.
  bool RpnFailed = false;
};

// The line an unmatched ")" appends to the generated text.
inline constexpr std::string_view kRpnErrorLine = "\r\nError in Expression";

// Clears `RpnItems` and fills it from `Tokens`, whose line it shares. An unmatched ")"
// appends CR LF and "Error in Expression" to `OutputText` and sets `state.RpnFailed`.
// The operators are the rows the tokens carry, which the tokenizer found in `table`; their
// precedences are read from the built-in rows, the only ones a table holds.
void ConvertToRpn(const OperatorTable& table, const TextList& Tokens, TextList& RpnItems,
                  RpnState& state, std::string& OutputText);

}  // namespace exprasm
