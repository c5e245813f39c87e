// A list of texts indexed from 1, the form in which the front end hands on its results
// (Tokens, RpnItems): pieces of the line they were cut from, or operator rows. Entries
// past Count read as the empty text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/line_piece.hpp"
#include "codegen/text_piece.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/text_buffer.hpp"

namespace exprasm {

namespace text_list_detail {

// The length of the longest operator text.
inline constexpr std::size_t kLongestOperator = [] {
  std::size_t longest = 0;
  for (const OperatorRow& row : kOperatorRows)
    longest = row.OpToken.size() > longest ? row.OpToken.size() : longest;
  return longest;
}();

// Every operator text followed by its blank, in a slot of eight bytes (index = row), so
// that an operator's text is copied as one load and one store of eight bytes, with no
// branch on its length.
struct OperatorSlot {
  std::array<char, 8> Text;  // the text, the blank, then blanks
  std::uint8_t Length;       // of the text and its blank
};
static_assert(kLongestOperator + 1 <= 8, "an operator and its blank fit a slot");
inline constexpr auto kOperatorSlots = [] {
  std::array<OperatorSlot, kOperatorRowCount + 1> slots{};
  for (int row = 1; row <= kOperatorRowCount; ++row) {
    OperatorSlot& slot = slots[static_cast<std::size_t>(row)];
    slot.Text.fill(' ');
    const std::string_view text = kOperatorRows[row - 1].OpToken;
    for (std::size_t i = 0; i < text.size(); ++i)
      slot.Text[i] = text[i];
    slot.Length = static_cast<std::uint8_t>(text.size() + 1);
  }
  return slots;
}();

}  // namespace text_list_detail

struct TextList {
  // Entries[i - 1] is entry i, for i up to Count; the entries behind are room that earlier
  // lines left, kept so that a writer need not test the room for each entry.
  std::vector<TextPiece> Entries;
  int Count = 0;
  // The text the operands are pieces of: ExprText, which must outlive the list's use.
  std::string_view Line;
  // The texts of entries 1..Count, each followed by one blank: the list as the screen
  // shows it, when JoinedKept. The front end keeps it for every line but a long one (see
  // TextListWriter).
  TextBuffer Joined;
  bool JoinedKept = true;
  // The line as the list's writer reads it (PadLine), kept for the next line.
  std::string PaddedLine;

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
  std::span<const TextPiece> Pieces() const {
    return {Entries.data(), static_cast<std::size_t>(Count)};
  }
  // Stores `piece` as entry Count + 1; the joined text is not kept.
  void Append(TextPiece piece) {
    if (static_cast<std::size_t>(Count) < Entries.size()) {
      Entries[static_cast<std::size_t>(Count)] = piece;
    } else {
      Entries.push_back(piece);
    }
    ++Count;
    JoinedKept = false;
  }
  // Count becomes 0: every entry reads as the empty text again, and so does the joined
  // text. The storage stays.
  void Clear() {
    Count = 0;
    Joined.clear();
    JoinedKept = true;
  }
};

// Writes a list from entry 1 on, no more than `most` entries whose texts are together no
// longer than `mostText`, and the list is what was written once the writer is gone. The
// list's Line must be set first; the texts are read from `padded`, the line as PadLine
// gives it.
//
// The entries and their joined text are written straight into room made for the most there
// can be, with no test of the room for each entry; the screen lines are then each one copy.
// callgrind over 20 000 generated batch lines counts 4 638 instructions per line against
// 4 859 when the entries were appended with a test each and batch mode copied their texts
// one after the other (its branch simulation counts 57.2 mispredicted branches against
// 51.3); 500 000 such lines with -j 1 take 309 against 335 ms of processor time (fastest
// of nine interleaved runs).
class TextListWriter {
 public:
  // The longest line whose lists are written so. A long line's room for the most there can
  // be would be many times what it uses, and its joined texts, which batch mode does not
  // need, raised the peak memory of the 20 MB line of make bench from 12.4 to 17.7 bytes an
  // input byte. Its entries go to a TextListAppender instead.
  static constexpr std::size_t kMost = std::size_t{64} * 1024;
  // Whether the lists of `line` are written by a TextListWriter, from the line padded: the
  // one rule the front end's writers and the generation's reading of the padded line share.
  static constexpr bool Takes(std::string_view line) { return line.size() <= kMost; }

  TextListWriter(TextList& list, std::size_t most, std::size_t mostText, std::string_view padded)
      : list_(list), line_(padded.data()) {
    list.Clear();
    if (list.Entries.size() < most) list.Entries.resize(most);
    next_ = list.Entries.data();
    // An entry's text is written as at least kPaddedBytes bytes and its blank.
    text_ = list.Joined.Room(mostText + most + kPaddedBytes);
    begin_ = text_;
  }
  ~TextListWriter() {
    list_.Count = static_cast<int>(next_ - list_.Entries.data());
    list_.Joined.Commit(static_cast<std::size_t>(text_ - begin_));
  }
  TextListWriter(const TextListWriter&) = delete;
  TextListWriter& operator=(const TextListWriter&) = delete;

  // An entry whose text stands at [start, start + length) of the line: every token, since
  // an operator token is its row's text.
  void AddCut(TextPiece piece, std::size_t start, std::size_t length) {
    *next_++ = piece;
    CopyFromLine(start, length);
  }
  // The piece [start, start + length) of the line as the writer copies it, to be given to
  // AddCopied of this writer and of another one that reads the same padded line.
  struct Copy {
    std::array<char, kPaddedBytes> Bytes;
  };
  Copy Read(std::size_t start) const {
    Copy copy;
    std::memcpy(copy.Bytes.data(), line_ + start, kPaddedBytes);
    return copy;
  }
  // AddCut of a piece shorter than kPaddedBytes whose bytes were read already.
  void AddCopied(TextPiece piece, const Copy& copy, std::size_t length) {
    *next_++ = piece;
    std::memcpy(text_, copy.Bytes.data(), kPaddedBytes);
    EndPiece(length);
  }
  // An entry whose text is its own: an operand's piece of the line, or its operator row's.
  void Add(TextPiece piece) {
    *next_++ = piece;
    if (piece.IsOperator()) {
      const text_list_detail::OperatorSlot& slot =
          text_list_detail::kOperatorSlots[static_cast<std::size_t>(piece.Row())];
      std::memcpy(text_, slot.Text.data(), 8);
      text_ += slot.Length;
    } else {
      CopyFromLine(piece.Start(), piece.Length());
    }
  }

 private:
  // The piece [start, start + length) of the line and its blank, copied as a padded piece:
  // one no longer than the padding is copied with what follows it, which the blank and the
  // next entry overwrite.
  // callgrind over 20 000 generated batch lines counts 4 136 instructions a line against
  // 4 252 when the line was not padded and a piece in its last bytes was read as those
  // bytes, shifted.
  void CopyFromLine(std::size_t start, std::size_t length) {
    CopyPaddedPiece(text_, {line_ + start, length});
    EndPiece(length);
  }
  // The blank behind a piece of `length` bytes just copied.
  void EndPiece(std::size_t length) {
    text_[length] = ' ';
    text_ += length + 1;
  }

  TextList& list_;
  const char* const line_;
  TextPiece* next_;
  char* text_;
  char* begin_;
};

// The writer of a long line's list: its entries are appended as they come, and no joined
// text is kept.
class TextListAppender {
 public:
  TextListAppender(TextList& list, std::size_t /*most*/, std::size_t /*mostText*/,
                   std::string_view /*padded*/)
      : list_(list) {
    list.Clear();
    list.JoinedKept = false;
    // No room of earlier lines behind the entries: each is appended where the last ends.
    list.Entries.clear();
  }
  void AddCut(TextPiece piece, std::size_t /*start*/, std::size_t /*length*/) { Add(piece); }
  void Add(TextPiece piece) { list_.Append(piece); }

 private:
  TextList& list_;
};

}  // namespace exprasm
