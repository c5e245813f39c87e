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

// Every operator text followed by blanks, kPaddedBytes in all (index = row), in a power of
// two of slots, so that the low bits of any entry's length word name one.
inline constexpr std::size_t kSlots = 64;
static_assert(OpCount < kSlots, "every row has a slot");
inline constexpr auto kOperatorTexts = [] {
  std::array<std::array<char, kPaddedBytes>, kSlots> texts{};
  for (auto& text : texts)
    text.fill(' ');
  for (int row = 1; row <= OpCount; ++row) {
    const std::string_view text = OperatorRowAt(row).OpToken;
    if (text.size() >= kPaddedBytes) throw "an operator and its blank fit a slot";
    for (std::size_t i = 0; i < text.size(); ++i)
      texts[static_cast<std::size_t>(row)][i] = text[i];
  }
  return texts;
}();
// Where each slot's text starts, and its operator's length (0 in a slot of no row).
struct OperatorSlots {
  std::array<const char*, kSlots> Texts{};
  std::array<std::size_t, kSlots> Lengths{};
};
inline constexpr OperatorSlots kOperatorSlots = [] {
  OperatorSlots slots{};
  for (std::size_t i = 0; i < kSlots; ++i)
    slots.Texts[i] = kOperatorTexts[i].data();
  for (int row = 1; row <= OpCount; ++row)
    slots.Lengths[static_cast<std::size_t>(row)] = OperatorRowAt(row).OpToken.size();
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
  // blank: the list as the screen shows it. `line` is Line padded.
  // A speed trick, one room, no branch on the kind: 251 against 269 ms at -j 1 (make bench).
  void AppendJoined(std::size_t first, std::size_t count, PaddedView line, TextBuffer& out) const {
    using text_list_detail::kOperatorSlots;
    // An operator and its blank, or an operand of up to kPaddedBytes and its blank, take no
    // more than this; a longer operand makes room of its own.
    constexpr std::size_t kMostShort = kPaddedBytes + 1;
    const std::span<const TextPiece> pieces = Pieces().subspan(first, count);
    char* room = out.Room(count * kMostShort + kPaddedBytes);
    char* to = room;
    for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
      // An operand's text, worked out before the test for a long one, whose copy needs it
      // too: so the compiler leaves it out of the choice below, which stays branch-free.
      const char* from = line.Text().data() + piece->Start();
      std::size_t length = piece->Length();
      // An operator's length word has its top bit set: as a signed number it is never long.
      if (static_cast<std::int32_t>(length) > static_cast<std::int32_t>(kPaddedBytes)) {
        const auto left = static_cast<std::size_t>(pieces.end() - piece - 1);
        out.Commit(static_cast<std::size_t>(to - room));
        room = out.Room(length + 1 + left * kMostShort + kPaddedBytes);
        to = line.CopyPiece(room, piece->Start(), length);
        *to++ = ' ';
        continue;
      }
      // Below the top bit an operator's length word holds its row, so the low bits name its
      // slot (an operand's name one not used). Both slot values are read for every entry and
      // taken only for an operator: a conditional move, not a branch on the kind.
      const std::size_t slot = length % text_list_detail::kSlots;
      const char* const slotText = kOperatorSlots.Texts[slot];
      const std::size_t slotLength = kOperatorSlots.Lengths[slot];
      if (piece->IsOperator()) {
        from = slotText;
        length = slotLength;
      }
      std::memcpy(to, from, kPaddedBytes);
      to[length] = ' ';
      to += length + 1;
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
