// The pieces the generated lines of EmitLine are joined from, and their copy; and the line
// separator, which also frames the generated text on standard output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace exprasm {

// The line separator: before every line of the generated text, and in the framing of that
// text on standard output.
inline constexpr std::string_view kCrLf = "\r\n";

// Copies the bytes of a line piece. The pieces are a few bytes each, so up to 16 bytes are
// moved by two overlapping loads of one width, with no library call. This and the line
// buffer of EmitLine are a speed trick that pays in instructions: callgrind over 20 000
// generated batch lines counts 6 884 per line with them, 7 511 with one append per piece
// and 8 073 with a buffer filled by memcpy; make bench's BM_CompileGeneratedLines shows
// 673 against 746 ns in one run and 676 against 678 ns in the next (the machine's noise).
namespace line_piece_detail {

// The first and the last sizeof(Word) bytes of the n at `from`, which overlap when n is
// less than twice that: every byte for n from sizeof(Word) to twice that.
template <typename Word>
inline void CopyBothEnds(char* to, const char* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof(Word));
  std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
  std::memcpy(to, &head, sizeof(Word));
  std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
}

}  // namespace line_piece_detail

inline char* CopyLinePiece(char* to, std::string_view piece) {
  using line_piece_detail::CopyBothEnds;
  const char* from = piece.data();
  const std::size_t n = piece.size();
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    CopyBothEnds<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyBothEnds<std::uint32_t>(to, from, n);
  } else if (n >= 2) {
    CopyBothEnds<std::uint16_t>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  }
  return to + n;
}

// The most bytes a padded piece is copied in: see CopyPaddedPiece.
inline constexpr std::size_t kPaddedBytes = 16;

// Copies a piece of which kPaddedBytes bytes from its start can be read, whatever its length:
// one of up to that many is copied as all of them, with no branch on its length, and the
// room behind it must take them. callgrind over 20 000 generated batch lines counts 4 371
// instructions and 51.0 mispredicted branches a line against 4 486 and 54.9 with the
// copies by length; 500 000 such lines with -j 1 take 289 against 297 ms of processor
// time (fastest of 11 interleaved runs).
inline char* CopyPaddedPiece(char* to, std::string_view piece) {
  const std::size_t n = piece.size();
  // The empty text may have no storage at all.
  if (n - 1 < kPaddedBytes) {
    std::memcpy(to, piece.data(), kPaddedBytes);
  } else if (n != 0) {
    std::memcpy(to, piece.data(), n);
  }
  return to + n;
}

// `text` followed by kPaddedBytes blanks, in `copy`: every piece of the text can then be
// copied as a padded piece. The copy grows and never shrinks, so that a shorter text does
// not have the bytes it gave up filled again.
inline std::string_view PadLine(std::string_view text, std::string& copy) {
  if (copy.size() < text.size() + kPaddedBytes) copy.resize(text.size() + kPaddedBytes);
  if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size());
  std::memset(copy.data() + text.size(), ' ', kPaddedBytes);
  return {copy.data(), text.size() + kPaddedBytes};
}

// A short fixed text in kPaddedBytes bytes of its own, so that every text of the tables
// the generator joins its lines from can be copied as a padded piece.
class PaddedText {
 public:
  constexpr PaddedText() = default;
  template <std::size_t N>
  constexpr PaddedText(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
      : PaddedText(Of({literal, N - 1})) {
    static_assert(N - 1 <= kPaddedBytes, "a padded text fits its bytes");
  }
  // A text made at compile time (the accumulator markers); one longer than kPaddedBytes
  // stops the compile.
  static constexpr PaddedText Of(std::string_view text) {
    if (text.size() > kPaddedBytes) throw "a padded text fits its bytes";
    PaddedText padded;
    for (std::size_t i = 0; i < text.size(); ++i)
      padded.bytes_[i] = text[i];
    padded.size_ = static_cast<std::uint8_t>(text.size());
    return padded;
  }
  constexpr std::string_view View() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT
  friend constexpr bool operator==(const PaddedText& text, std::string_view other) {
    return text.View() == other;
  }

 private:
  std::array<char, kPaddedBytes> bytes_{};
  std::uint8_t size_ = 0;
};

// A piece of a line: a string literal (its bytes without the final NUL), or any text.
// A literal's length is known at compile time, so that it costs no strlen.
template <std::size_t N>
constexpr std::string_view LinePiece(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view LinePiece(std::string_view text) {
  return text;
}

}  // namespace exprasm
