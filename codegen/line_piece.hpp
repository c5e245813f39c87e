// The pieces the generated lines of EmitLine are joined from, and the line separator,
// which also frames the generated text on standard output.
#pragma once

#include <cstddef>
#include <string_view>

#include "frontend/padded_line.hpp"
#include "frontend/text_buffer.hpp"

namespace exprasm {

// The line separator: before every line of the generated text, and in the framing of that
// text on standard output.
inline constexpr std::string_view kCrLf = "\r\n";

// A piece of a line: a string literal (its bytes without the final NUL), a padded piece, or
// any text. A literal's length is known at compile time, so that it costs no strlen.
template <std::size_t N>
constexpr std::string_view LinePiece(const char (&literal)[N]) {
  return {literal, N - 1};
}
constexpr std::string_view LinePiece(std::string_view text) {
  return text;
}
constexpr PaddedPiece LinePiece(PaddedPiece text) {
  return text;
}

// Copies a piece of a line to `to`, which has room for kPaddedBytes more than the piece,
// and gives its end: a padded piece at one width, any other by its length.
inline char* CopyLinePiece(char* to, std::string_view piece) {
  return CopyPiece(to, piece);
}
inline char* CopyLinePiece(char* to, PaddedPiece piece) {
  return piece.CopyTo(to);
}

}  // namespace exprasm
