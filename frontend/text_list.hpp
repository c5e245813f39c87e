// A list of texts indexed from 1, the form in which the front end hands on its results
// (Tokens, RpnItems): pieces of the line they were cut from, or operator rows. Entries
// past the count read as the empty text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "frontend/operator_table.hpp"
#include "frontend/padded_line.hpp"
#include "frontend/text_buffer.hpp"
#include "frontend/text_piece.hpp"

namespace exprasm {

namespace text_list_detail {

// Every operator text followed by blanks in a slot of eight bytes (index = row), and the
// length of the text and one blank.
struct OperatorSlot {
  std::array<char, 8> Text;
  std::uint8_t Length;
};
inline constexpr auto kOperatorSlots = [] {
  std::array<OperatorSlot, OpCount + 1> slots{};
  for (int row = 1; row <= OpCount; ++row) {
    OperatorSlot& slot = slots[static_cast<std::size_t>(row)];
    slot.Text.fill(' ');
    const std::string_view text = OperatorRowAt(row).OpToken;
    if (text.size() + 1 > slot.Text.size()) throw "an operator and its blank fit a slot";
    for (std::size_t i = 0; i < text.size(); ++i)
      slot.Text[i] = text[i];
    slot.Length = static_cast<std::uint8_t>(text.size() + 1);
  }
  return slots;
}();

}  // namespace text_list_detail

struct TextList {
  // Entries[i - 1] is entry i; the vector keeps its room from line to line.
  std::vector<TextPiece> Entries;
  // The text the operands are pieces of: ExprText, which must outlive the list's use.
  std::string_view Line;

  int Count() const { return static_cast<int>(Entries.size()); }
  // The text of entry `index` (1-based); the empty text for any index outside 1..Count.
  std::string_view At(int index) const {
    if (index < 1 || index > Count()) return {};
    return TextOf(Entries[static_cast<std::size_t>(index - 1)]);
  }
  // The text of an entry of this list.
  std::string_view TextOf(TextPiece piece) const {
    if (piece.IsOperator()) return OperatorRowAt(piece.Row()).OpToken;
    return piece.OperandText(Line);
  }
  // Entries 1..Count, as the generator walks them.
  std::span<const TextPiece> Pieces() const { return Entries; }
  // Stores `piece` as entry Count + 1.
  void Append(TextPiece piece) { Entries.push_back(piece); }
  // Appends the texts of `count` entries from entry `first` + 1, each followed by one
  // blank: the list as the screen shows it. `line` is Line padded. A speed trick, one room
  // and a copy of one width an entry: 4 788 against 5 213 instructions a line (callgrind).
  void AppendJoined(std::size_t first, std::size_t count, PaddedView line, TextBuffer& out) const {
    using text_list_detail::kOperatorSlots;
    // An operator and its blank, or an operand of up to kPaddedBytes and its blank, take no
    // more than this; a longer operand makes room of its own.
    constexpr std::size_t kMostShort = kPaddedBytes + 1;
    std::size_t left = count;
    char* room = out.Room(left * kMostShort + kPaddedBytes);
    char* to = room;
    for (const TextPiece piece : Pieces().subspan(first, count)) {
      --left;
      if (piece.IsOperator()) {
        const text_list_detail::OperatorSlot& slot = kOperatorSlots[piece.Row()];
        std::memcpy(to, slot.Text.data(), slot.Text.size());
        to += slot.Length;
        continue;
      }
      if (piece.Length() > kPaddedBytes) {
        out.Commit(static_cast<std::size_t>(to - room));
        room = out.Room(piece.Length() + 1 + left * kMostShort + kPaddedBytes);
        to = room;
      }
      to = line.CopyPiece(to, piece.Start(), piece.Length());
      *to++ = ' ';
    }
    out.Commit(static_cast<std::size_t>(to - room));
  }
  // The list becomes empty, its operands pieces of `line`; the storage stays.
  void Clear(std::string_view line) {
    Entries.clear();
    Line = line;
  }
};

}  // namespace exprasm
