// A list of texts indexed from 1, the form in which the front end hands on its results
// (Tokens, RpnItems): pieces of the line they were cut from, or operator rows. Entries
// past Count read as the empty text.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "codegen/text_piece.hpp"
#include "frontend/operator_table.hpp"

namespace exprasm {

struct TextList {
  // Entries[i - 1] is entry i; clearing keeps the storage for the next line.
  std::vector<TextPiece> Entries;
  int Count = 0;  // the size of Entries
  // The text the operands are pieces of: ExprText, which must outlive the list's use.
  std::string_view Line;

  // The text of entry `index` (1-based); the empty text for any index outside 1..Count.
  std::string_view At(int index) const {
    if (index < 1 || index > Count) return {};
    return TextOf(Entries[static_cast<std::size_t>(index - 1)]);
  }
  // The text of an entry of this list.
  std::string_view TextOf(TextPiece piece) const {
    if (piece.IsOperator()) return kOperatorRows[piece.Row() - 1].OpToken;
    return piece.OperandText(Line);
  }
  // Entries 1..Count, as the generator walks them.
  std::span<const TextPiece> Pieces() const { return Entries; }
  // Stores `piece` as entry Count + 1.
  void Append(TextPiece piece) {
    Entries.push_back(piece);
    ++Count;
  }
  // Count becomes 0: every entry reads as the empty text again.
  void Clear() {
    Entries.clear();
    Count = 0;
  }
};

}  // namespace exprasm
