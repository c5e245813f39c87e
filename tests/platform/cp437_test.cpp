// The code page 437 glyph table: known glyphs, the pictures of the control bytes, the
// way back from Unicode, UTF-8 decoding and the ASCII stand-ins.
#include "platform/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

namespace exprasm {
namespace {

// One byte with its expected result from each of the three conversions. The code point and the
// UTF-8 text are written out separately, so a fault in the UTF-8 encoding shows even when the code
// point is right.
struct GlyphCase {
  unsigned char Byte;
  char32_t CodePoint;
  const char* Utf8;
  char Ascii;
};

const GlyphCase kGlyphCases[] = {
    {0, U' ', " ", ' '},             // the blank of byte 0
    {1, U'\u263A', "\u263A", 'o'},   // ☺
    {7, U'\u2022', "\u2022", '*'},   // •
    {8, U'\u25D8', "\u25D8", '?'},   // ◘
    {9, U'\u25CB', "\u25CB", 'o'},   // ○
    {10, U'\u25D9', "\u25D9", '?'},  // ◙
    {13, U'\u266A', "\u266A", '?'},  // ♪
    {24, U'\u2191', "\u2191", '^'},  // ↑
    {27, U'\u2190', "\u2190", '<'},  // ←
    {31, U'\u25BC', "\u25BC", 'v'},  // ▼
    {'A', U'A', "A", 'A'},
    {'~', U'~', "~", '~'},
    {127, U'\u2302', "\u2302", '?'},  // ⌂
    {128, U'\u00C7', "\u00C7", 'C'},  // Ç
    {132, U'\u00E4', "\u00E4", 'a'},  // ä
    {142, U'\u00C4', "\u00C4", 'A'},  // Ä
    {158, U'\u20A7', "\u20A7", 'P'},  // ₧
    {179, U'\u2502', "\u2502", '|'},  // │
    {186, U'\u2551', "\u2551", '|'},  // ║
    {187, U'\u2557', "\u2557", '+'},  // ╗
    {188, U'\u255D', "\u255D", '+'},  // ╝
    {196, U'\u2500', "\u2500", '-'},  // ─
    {197, U'\u253C', "\u253C", '+'},  // ┼
    {200, U'\u255A', "\u255A", '+'},  // ╚
    {201, U'\u2554', "\u2554", '+'},  // ╔
    {205, U'\u2550', "\u2550", '-'},  // ═
    {219, U'\u2588', "\u2588", '#'},  // █
    {225, U'\u00DF', "\u00DF", 's'},  // ß
    {227, U'\u03C0', "\u03C0", 'p'},  // π
    {254, U'\u25A0', "\u25A0", '#'},  // ■
    {255, U'\u00A0', "\u00A0", ' '},  // no-break space
};

TEST(Cp437, KnownGlyphs) {
  for (const GlyphCase& c : kGlyphCases) {
    // The cast to int prints the byte as a number; an unsigned char would be streamed as a raw
    // character.
    SCOPED_TRACE(testing::Message() << "byte " << int(c.Byte));
    EXPECT_EQ(Cp437ToCodePoint(c.Byte), c.CodePoint);
    // The count constructor builds a one-byte string for byte 0 too, where a C string would be
    // empty.
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.Byte))), c.Utf8);
    EXPECT_EQ(Cp437ToAscii(c.Byte), c.Ascii);
  }
}

// The whole row of control-byte pictures, 1..31, as the PC shows them.
TEST(Cp437, ControlBytesShowAsTheirPictures) {
  std::string bytes;
  // Byte 0 is left out because it shows as a blank, not as a picture; the expected text has one
  // glyph for each of the 31 bytes.
  for (int byte = 1; byte < 32; ++byte)
    bytes.push_back(static_cast<char>(byte));
  EXPECT_EQ(Cp437ToUtf8(bytes), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
}

// A control character in the output would be acted on by a terminal instead of shown, so all 256
// bytes are tried. The counter is an int because an unsigned char would wrap from 255 to 0 and the
// loop would not end.
TEST(Cp437, NoByteComesOutAsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    char32_t codePoint = Cp437ToCodePoint(static_cast<unsigned char>(byte));
    // The gaps are 0x00 to 0x1F and 0x7F to 0x9F. U+00A0, the glyph of byte 255, is the first code
    // point allowed again above them.
    EXPECT_FALSE(codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0)) << "byte " << byte;
    char ascii = Cp437ToAscii(static_cast<unsigned char>(byte));
    // A byte of 0x80 or more fails this whether char is signed (it is negative) or unsigned (it is
    // not below 0x7F).
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << "byte " << byte;
  }
}

// Every byte but 0 (whose blank is the glyph of 32) comes back from its glyph.
TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string cp437;
    char32_t missing = 0;
    // A failed conversion ends the test here, since cp437 would then not hold the whole result.
    ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(std::string(1, static_cast<char>(byte))), cp437, missing))
        << "byte " << byte;
    EXPECT_EQ(cp437, std::string(1, static_cast<char>(byte))) << "byte " << byte;
  }
  // Byte 0 and byte 32 share the blank, and the way back settles on 32.
  EXPECT_EQ(CodePointToCp437(U' '), 32);
}

struct CodePointCase {
  char32_t CodePoint;
  int Byte;  // -1: code page 437 lacks it
};

// Several code points can lead to one byte: the control character U+001B and the arrow U+2190 both
// give 27. U+0080 gives nothing, although byte 128 exists, because that byte is the glyph U+00C7.
const CodePointCase kCodePointCases[] = {
    {U'\0', 0},      {U'\t', 9},          {U'\x1b', 27},    {U'\x7f', 127},  {U'\u263A', 1},
    {U'\u2190', 27}, {U'\u00E4', 132},    {U'\u00A0', 255}, {U'\u20AC', -1},  // €
    {U'\u00E3', -1},                                                          // ã
    {U'\u0080', -1}, {U'\U0001F600', -1},
};

TEST(Cp437, CodePointToByte) {
  for (const CodePointCase& c : kCodePointCases) {
    std::optional<unsigned char> byte = CodePointToCp437(c.CodePoint);
    if (c.Byte < 0) {
      EXPECT_FALSE(byte) << std::hex << "U+" << uint32_t(c.CodePoint);
    } else {
      EXPECT_EQ(byte, std::optional<unsigned char>(c.Byte))
          << std::hex << "U+" << uint32_t(c.CodePoint);
    }
  }
}

// FirstLength counts the bytes the character takes, not characters: 3 for the euro sign.
struct Utf8Case {
  const char* Name;
  std::string Text;
  bool Valid;
  char32_t FirstCodePoint;  // when valid and not empty
  std::size_t FirstLength;
};

// The invalid rows are close to valid ones: C0 AF and E0 80 AF would both decode to '/', ED A0 80
// to the surrogate U+D800, and F4 90 80 80 to U+110000, one past the largest scalar. The last
// literal is split because a hex escape would otherwise take the 'a' as another digit.
const Utf8Case kUtf8Cases[] = {
    {"Ascii", "a", true, U'a', 1},
    {"TwoBytes", "\xC3\xA4", true, U'\u00E4', 2},
    {"ThreeBytes", "\xE2\x82\xAC", true, U'\u20AC', 3},
    {"FourBytes", "\xF0\x9F\x98\x80", true, U'\U0001F600', 4},
    {"LargestScalar", "\xF4\x8F\xBF\xBF", true, U'\U0010FFFF', 4},
    {"StrayContinuation", "\x80", false, 0, 0},
    {"Truncated", "\xC3", false, 0, 0},
    {"TruncatedThree", "\xE2\x82", false, 0, 0},
    {"Overlong", "\xC0\xAF", false, 0, 0},
    {"OverlongThree", "\xE0\x80\xAF", false, 0, 0},
    {"Surrogate", "\xED\xA0\x80", false, 0, 0},
    {"BeyondUnicode", "\xF4\x90\x80\x80", false, 0, 0},
    {"NoLeadByte", "\xFF", false, 0, 0},
    {"ContinuationMissing",
     "\xC3"
     "a",
     false, 0, 0},
};

TEST(Cp437, DecodesUtf8Characters) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.Name);
    std::optional<Utf8Char> decoded = DecodeUtf8Char(c.Text);
    EXPECT_EQ(IsValidUtf8(c.Text), c.Valid);
    // Stops at a mismatch, so the zeros that fill the invalid rows are never compared with a
    // decoded character.
    ASSERT_EQ(decoded.has_value(), c.Valid);
    if (decoded) {
      EXPECT_EQ(decoded->CodePoint, c.FirstCodePoint);
      EXPECT_EQ(decoded->Length, c.FirstLength);
    }
  }
  // Empty input has no character to decode, yet as a text it is valid; the two functions differ
  // here.
  EXPECT_FALSE(DecodeUtf8Char(""));
  EXPECT_TRUE(IsValidUtf8(""));
}

TEST(Cp437, ConvertsUtf8TextAndNamesTheFirstMissingCharacter) {
  std::string cp437;
  char32_t missing = 0;
  EXPECT_TRUE(Utf8ToCp437("ä%+ß", cp437, missing));
  EXPECT_EQ(cp437, "\x84%+\xE1");

  // The output is replaced, not appended to: of the earlier result nothing is left, and "a" is
  // what was converted before the euro sign stopped it.
  EXPECT_FALSE(Utf8ToCp437("a€b", cp437, missing));
  EXPECT_EQ(missing, U'\u20AC');
  EXPECT_EQ(cp437, "a");

  // Malformed bytes have no code point to report, so the replacement character U+FFFD stands for
  // them.
  EXPECT_FALSE(Utf8ToCp437("ab\xC3", cp437, missing));
  EXPECT_EQ(missing, U'\uFFFD');
}

// The ten bytes give ten ASCII characters but 28 bytes of UTF-8: nine glyphs of three bytes and a
// space. The final byte 1 must come out as its picture in both encodings.
TEST(Cp437, GlyphsInEitherEncoding) {
  const std::string box = "\xC9\xCD\xBB\xBA \xBA\xC8\xCD\xBC\x01";
  std::string utf8, ascii;
  AppendGlyphs(box, GlyphEncoding::kUtf8, utf8);
  AppendGlyphs(box, GlyphEncoding::kAscii, ascii);
  EXPECT_EQ(utf8, "╔═╗║ ║╚═╝☺");
  EXPECT_EQ(ascii, "+-+| |+-+o");
}

}  // namespace
}  // namespace exprasm
