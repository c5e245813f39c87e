// The pieces the output lines are joined from, and their copy: the generated lines of
// EmitLine, and batch mode's screen lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
