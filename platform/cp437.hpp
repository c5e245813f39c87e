// Code page 437, the character set of the program's text: the glyph of every byte as
// the PC shows it (control bytes included), its UTF-8 form, the way back from a
// Unicode character to its byte, and an ASCII stand-in for terminals without UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace exprasm {

// How glyphs reach a terminal: as UTF-8, or as their nearest ASCII character where the
// locale's character set is not UTF-8.
enum class GlyphEncoding { kUtf8, kAscii };

// The Unicode code point of the glyph the PC shows for `byte`; byte 0 shows as a blank.
char32_t Cp437ToCodePoint(unsigned char byte);

// The nearest ASCII character to the glyph of `byte`: box corners and crossings `+`,
// lines `-` and `|`, letters without their accents, `?` where nothing is near.
char Cp437ToAscii(unsigned char byte);

// The byte whose glyph is `codePoint`. ASCII characters (U+0000..U+007F) are their own
// byte; the PC glyphs of the control bytes (U+263A and the rest) give those bytes too.
// Empty when code page 437 has no such character (the euro sign, for one).
std::optional<unsigned char> CodePointToCp437(char32_t codePoint);

// Appends the UTF-8 form of `codePoint` (which must be a Unicode scalar value).
void AppendUtf8(char32_t codePoint, std::string& out);

// Appends the glyph of every byte of `cp437` in the given encoding. No byte comes out
// as a control character.
void AppendGlyphs(std::string_view cp437, GlyphEncoding encoding, std::string& out);

// The glyphs of `cp437` as UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);

struct Utf8Char {
  char32_t CodePoint;
  std::size_t Length;  // bytes taken, 1..4
};

// What the lead byte of a multi-byte UTF-8 character says: how many bytes follow, the
// code point bits it carries, and the range the next byte must lie in (the Unicode
// standard's table 3-7, which rules out overlong forms, surrogates and code points beyond
// U+10FFFF). Empty for a byte that cannot lead such a character.
struct Utf8Lead {
  int ContinuationBytes;
  char32_t Bits;
  unsigned char SecondLow, SecondHigh;
};
std::optional<Utf8Lead> DecodeUtf8Lead(unsigned char lead);

// The UTF-8 character at the start of `text`; empty when `text` does not start with a
// well-formed one (a stray continuation byte, a truncated, overlong or surrogate form,
// beyond U+10FFFF, or `text` empty).
std::optional<Utf8Char> DecodeUtf8Char(std::string_view text);

bool IsValidUtf8(std::string_view text);

// Converts UTF-8 text to code page 437 into `cp437` and returns true; returns false at
// the first character that code page 437 lacks, with that character in `missing`
// (U+FFFD for an ill-formed sequence). `cp437` then holds the bytes before it.
bool Utf8ToCp437(std::string_view utf8, std::string& cp437, char32_t& missing);

// The glyph encoding that the locale's character set (LC_CTYPE from the environment)
// calls for. Reads the environment's locale without leaving it set for the process.
GlyphEncoding GlyphEncodingOfLocale();

}  // namespace exprasm
