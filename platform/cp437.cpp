// The glyph table of code page 437 and the conversions built on it. glibc's iconv knows
// CP437 but maps bytes 1..31 and 127 to control characters; the PC shows them as the
// pictures below, and so must a terminal, so the table is the program's own.
#include "platform/cp437.hpp"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <utility>

namespace exprasm {

namespace {

struct Glyph {
  char32_t CodePoint;
  char Ascii;  // the nearest ASCII character
};

// One row per byte, 0 to 255, as the PC's character generator draws them.
constexpr Glyph kGlyphs[256] = {
    {0x0020, ' '},   //   0 blank
    {0x263A, 'o'},   //   1 ☺
    {0x263B, 'o'},   //   2 ☻
    {0x2665, '?'},   //   3 ♥
    {0x2666, '?'},   //   4 ♦
    {0x2663, '?'},   //   5 ♣
    {0x2660, '?'},   //   6 ♠
    {0x2022, '*'},   //   7 •
    {0x25D8, '?'},   //   8 ◘
    {0x25CB, 'o'},   //   9 ○
    {0x25D9, '?'},   //  10 ◙
    {0x2642, '?'},   //  11 ♂
    {0x2640, '?'},   //  12 ♀
    {0x266A, '?'},   //  13 ♪
    {0x266B, '?'},   //  14 ♫
    {0x263C, '*'},   //  15 ☼
    {0x25BA, '>'},   //  16 ►
    {0x25C4, '<'},   //  17 ◄
    {0x2195, '|'},   //  18 ↕
    {0x203C, '!'},   //  19 ‼
    {0x00B6, '?'},   //  20 ¶
    {0x00A7, '?'},   //  21 §
    {0x25AC, '-'},   //  22 ▬
    {0x21A8, '|'},   //  23 ↨
    {0x2191, '^'},   //  24 ↑
    {0x2193, 'v'},   //  25 ↓
    {0x2192, '>'},   //  26 →
    {0x2190, '<'},   //  27 ←
    {0x221F, '+'},   //  28 ∟
    {0x2194, '-'},   //  29 ↔
    {0x25B2, '^'},   //  30 ▲
    {0x25BC, 'v'},   //  31 ▼
    {0x0020, ' '},   //  32 space
    {0x0021, '!'},   //  33 !
    {0x0022, '"'},   //  34 "
    {0x0023, '#'},   //  35 #
    {0x0024, '$'},   //  36 $
    {0x0025, '%'},   //  37 %
    {0x0026, '&'},   //  38 &
    {0x0027, '\''},  //  39 '
    {0x0028, '('},   //  40 (
    {0x0029, ')'},   //  41 )
    {0x002A, '*'},   //  42 *
    {0x002B, '+'},   //  43 +
    {0x002C, ','},   //  44 ,
    {0x002D, '-'},   //  45 -
    {0x002E, '.'},   //  46 .
    {0x002F, '/'},   //  47 /
    {0x0030, '0'},   //  48 0
    {0x0031, '1'},   //  49 1
    {0x0032, '2'},   //  50 2
    {0x0033, '3'},   //  51 3
    {0x0034, '4'},   //  52 4
    {0x0035, '5'},   //  53 5
    {0x0036, '6'},   //  54 6
    {0x0037, '7'},   //  55 7
    {0x0038, '8'},   //  56 8
    {0x0039, '9'},   //  57 9
    {0x003A, ':'},   //  58 :
    {0x003B, ';'},   //  59 ;
    {0x003C, '<'},   //  60 <
    {0x003D, '='},   //  61 =
    {0x003E, '>'},   //  62 >
    {0x003F, '?'},   //  63 ?
    {0x0040, '@'},   //  64 @
    {0x0041, 'A'},   //  65 A
    {0x0042, 'B'},   //  66 B
    {0x0043, 'C'},   //  67 C
    {0x0044, 'D'},   //  68 D
    {0x0045, 'E'},   //  69 E
    {0x0046, 'F'},   //  70 F
    {0x0047, 'G'},   //  71 G
    {0x0048, 'H'},   //  72 H
    {0x0049, 'I'},   //  73 I
    {0x004A, 'J'},   //  74 J
    {0x004B, 'K'},   //  75 K
    {0x004C, 'L'},   //  76 L
    {0x004D, 'M'},   //  77 M
    {0x004E, 'N'},   //  78 N
    {0x004F, 'O'},   //  79 O
    {0x0050, 'P'},   //  80 P
    {0x0051, 'Q'},   //  81 Q
    {0x0052, 'R'},   //  82 R
    {0x0053, 'S'},   //  83 S
    {0x0054, 'T'},   //  84 T
    {0x0055, 'U'},   //  85 U
    {0x0056, 'V'},   //  86 V
    {0x0057, 'W'},   //  87 W
    {0x0058, 'X'},   //  88 X
    {0x0059, 'Y'},   //  89 Y
    {0x005A, 'Z'},   //  90 Z
    {0x005B, '['},   //  91 [
    {0x005C, '\\'},  //  92 backslash
    {0x005D, ']'},   //  93 ]
    {0x005E, '^'},   //  94 ^
    {0x005F, '_'},   //  95 _
    {0x0060, '`'},   //  96 `
    {0x0061, 'a'},   //  97 a
    {0x0062, 'b'},   //  98 b
    {0x0063, 'c'},   //  99 c
    {0x0064, 'd'},   // 100 d
    {0x0065, 'e'},   // 101 e
    {0x0066, 'f'},   // 102 f
    {0x0067, 'g'},   // 103 g
    {0x0068, 'h'},   // 104 h
    {0x0069, 'i'},   // 105 i
    {0x006A, 'j'},   // 106 j
    {0x006B, 'k'},   // 107 k
    {0x006C, 'l'},   // 108 l
    {0x006D, 'm'},   // 109 m
    {0x006E, 'n'},   // 110 n
    {0x006F, 'o'},   // 111 o
    {0x0070, 'p'},   // 112 p
    {0x0071, 'q'},   // 113 q
    {0x0072, 'r'},   // 114 r
    {0x0073, 's'},   // 115 s
    {0x0074, 't'},   // 116 t
    {0x0075, 'u'},   // 117 u
    {0x0076, 'v'},   // 118 v
    {0x0077, 'w'},   // 119 w
    {0x0078, 'x'},   // 120 x
    {0x0079, 'y'},   // 121 y
    {0x007A, 'z'},   // 122 z
    {0x007B, '{'},   // 123 {
    {0x007C, '|'},   // 124 |
    {0x007D, '}'},   // 125 }
    {0x007E, '~'},   // 126 ~
    {0x2302, '?'},   // 127 ⌂
    {0x00C7, 'C'},   // 128 Ç
    {0x00FC, 'u'},   // 129 ü
    {0x00E9, 'e'},   // 130 é
    {0x00E2, 'a'},   // 131 â
    {0x00E4, 'a'},   // 132 ä
    {0x00E0, 'a'},   // 133 à
    {0x00E5, 'a'},   // 134 å
    {0x00E7, 'c'},   // 135 ç
    {0x00EA, 'e'},   // 136 ê
    {0x00EB, 'e'},   // 137 ë
    {0x00E8, 'e'},   // 138 è
    {0x00EF, 'i'},   // 139 ï
    {0x00EE, 'i'},   // 140 î
    {0x00EC, 'i'},   // 141 ì
    {0x00C4, 'A'},   // 142 Ä
    {0x00C5, 'A'},   // 143 Å
    {0x00C9, 'E'},   // 144 É
    {0x00E6, '?'},   // 145 æ
    {0x00C6, '?'},   // 146 Æ
    {0x00F4, 'o'},   // 147 ô
    {0x00F6, 'o'},   // 148 ö
    {0x00F2, 'o'},   // 149 ò
    {0x00FB, 'u'},   // 150 û
    {0x00F9, 'u'},   // 151 ù
    {0x00FF, 'y'},   // 152 ÿ
    {0x00D6, 'O'},   // 153 Ö
    {0x00DC, 'U'},   // 154 Ü
    {0x00A2, 'c'},   // 155 ¢
    {0x00A3, 'L'},   // 156 £
    {0x00A5, 'Y'},   // 157 ¥
    {0x20A7, 'P'},   // 158 ₧
    {0x0192, 'f'},   // 159 ƒ
    {0x00E1, 'a'},   // 160 á
    {0x00ED, 'i'},   // 161 í
    {0x00F3, 'o'},   // 162 ó
    {0x00FA, 'u'},   // 163 ú
    {0x00F1, 'n'},   // 164 ñ
    {0x00D1, 'N'},   // 165 Ñ
    {0x00AA, 'a'},   // 166 ª
    {0x00BA, 'o'},   // 167 º
    {0x00BF, '?'},   // 168 ¿
    {0x2310, '-'},   // 169 ⌐
    {0x00AC, '-'},   // 170 ¬
    {0x00BD, '?'},   // 171 ½
    {0x00BC, '?'},   // 172 ¼
    {0x00A1, '!'},   // 173 ¡
    {0x00AB, '<'},   // 174 «
    {0x00BB, '>'},   // 175 »
    {0x2591, '#'},   // 176 ░
    {0x2592, '#'},   // 177 ▒
    {0x2593, '#'},   // 178 ▓
    {0x2502, '|'},   // 179 │
    {0x2524, '+'},   // 180 ┤
    {0x2561, '+'},   // 181 ╡
    {0x2562, '+'},   // 182 ╢
    {0x2556, '+'},   // 183 ╖
    {0x2555, '+'},   // 184 ╕
    {0x2563, '+'},   // 185 ╣
    {0x2551, '|'},   // 186 ║
    {0x2557, '+'},   // 187 ╗
    {0x255D, '+'},   // 188 ╝
    {0x255C, '+'},   // 189 ╜
    {0x255B, '+'},   // 190 ╛
    {0x2510, '+'},   // 191 ┐
    {0x2514, '+'},   // 192 └
    {0x2534, '+'},   // 193 ┴
    {0x252C, '+'},   // 194 ┬
    {0x251C, '+'},   // 195 ├
    {0x2500, '-'},   // 196 ─
    {0x253C, '+'},   // 197 ┼
    {0x255E, '+'},   // 198 ╞
    {0x255F, '+'},   // 199 ╟
    {0x255A, '+'},   // 200 ╚
    {0x2554, '+'},   // 201 ╔
    {0x2569, '+'},   // 202 ╩
    {0x2566, '+'},   // 203 ╦
    {0x2560, '+'},   // 204 ╠
    {0x2550, '-'},   // 205 ═
    {0x256C, '+'},   // 206 ╬
    {0x2567, '+'},   // 207 ╧
    {0x2568, '+'},   // 208 ╨
    {0x2564, '+'},   // 209 ╤
    {0x2565, '+'},   // 210 ╥
    {0x2559, '+'},   // 211 ╙
    {0x2558, '+'},   // 212 ╘
    {0x2552, '+'},   // 213 ╒
    {0x2553, '+'},   // 214 ╓
    {0x256B, '+'},   // 215 ╫
    {0x256A, '+'},   // 216 ╪
    {0x2518, '+'},   // 217 ┘
    {0x250C, '+'},   // 218 ┌
    {0x2588, '#'},   // 219 █
    {0x2584, '#'},   // 220 ▄
    {0x258C, '#'},   // 221 ▌
    {0x2590, '#'},   // 222 ▐
    {0x2580, '#'},   // 223 ▀
    {0x03B1, 'a'},   // 224 α
    {0x00DF, 's'},   // 225 ß
    {0x0393, 'G'},   // 226 Γ
    {0x03C0, 'p'},   // 227 π
    {0x03A3, 'S'},   // 228 Σ
    {0x03C3, 's'},   // 229 σ
    {0x00B5, 'u'},   // 230 µ
    {0x03C4, 't'},   // 231 τ
    {0x03A6, 'F'},   // 232 Φ
    {0x0398, 'O'},   // 233 Θ
    {0x03A9, 'O'},   // 234 Ω
    {0x03B4, 'd'},   // 235 δ
    {0x221E, '?'},   // 236 ∞
    {0x03C6, 'f'},   // 237 φ
    {0x03B5, 'e'},   // 238 ε
    {0x2229, 'n'},   // 239 ∩
    {0x2261, '='},   // 240 ≡
    {0x00B1, '?'},   // 241 ±
    {0x2265, '>'},   // 242 ≥
    {0x2264, '<'},   // 243 ≤
    {0x2320, '|'},   // 244 ⌠
    {0x2321, '|'},   // 245 ⌡
    {0x00F7, '/'},   // 246 ÷
    {0x2248, '~'},   // 247 ≈
    {0x00B0, 'o'},   // 248 °
    {0x2219, '.'},   // 249 ∙
    {0x00B7, '.'},   // 250 ·
    {0x221A, 'v'},   // 251 √
    {0x207F, 'n'},   // 252 ⁿ
    {0x00B2, '2'},   // 253 ²
    {0x25A0, '#'},   // 254 ■
    {0x00A0, ' '},   // 255 no-break space
};

// (code point, byte) sorted by code point, for the way back from Unicode. Byte 0 shares
// the blank with byte 32; ASCII is looked up before this table, so the blank gives 32.
constexpr auto kByCodePoint = [] {
  std::array<std::pair<char32_t, unsigned char>, 256> pairs{};
  for (int byte = 0; byte < 256; ++byte) {
    pairs[byte] = {kGlyphs[byte].CodePoint, static_cast<unsigned char>(byte)};
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}();

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsPrintableAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// AppendGlyphs copies printable ASCII as it stands, which holds only while the table
// gives those bytes themselves as glyph and as ASCII stand-in.
static_assert([] {
  for (int byte = 0; byte < 256; ++byte) {
    if (!IsPrintableAscii(static_cast<unsigned char>(byte))) continue;
    if (kGlyphs[byte].CodePoint != static_cast<char32_t>(byte)) return false;
    if (kGlyphs[byte].Ascii != static_cast<char>(byte)) return false;
  }
  return true;
}());

}  // namespace

char32_t Cp437ToCodePoint(unsigned char byte) {
  return kGlyphs[byte].CodePoint;
}

char Cp437ToAscii(unsigned char byte) {
  return kGlyphs[byte].Ascii;
}

std::optional<unsigned char> CodePointToCp437(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<unsigned char>(codePoint);
  auto it = std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(),
                             std::pair<char32_t, unsigned char>{codePoint, 0});
  if (it == kByCodePoint.end() || it->first != codePoint) return std::nullopt;
  return it->second;
}

void AppendUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

void AppendGlyphs(std::string_view cp437, GlyphEncoding encoding, std::string& out) {
  while (!cp437.empty()) {
    // Printable ASCII is its own glyph in both encodings: runs of it, nearly all of the
    // program's text, are copied whole.
    std::size_t run = 0;
    while (run < cp437.size() && IsPrintableAscii(static_cast<unsigned char>(cp437[run])))
      ++run;
    out.append(cp437.data(), run);
    cp437.remove_prefix(run);
    if (cp437.empty()) break;
    auto byte = static_cast<unsigned char>(cp437.front());
    if (encoding == GlyphEncoding::kUtf8) {
      AppendUtf8(kGlyphs[byte].CodePoint, out);
    } else {
      out.push_back(kGlyphs[byte].Ascii);
    }
    cp437.remove_prefix(1);
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendGlyphs(cp437, GlyphEncoding::kUtf8, out);
  return out;
}

std::optional<Utf8Lead> DecodeUtf8Lead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{1, lead & 0x1Fu, 0x80, 0xBF};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return Utf8Lead{2, lead & 0x0Fu, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                    static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return Utf8Lead{3, lead & 0x07u, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                    static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return std::nullopt;
}

std::optional<Utf8Char> DecodeUtf8Char(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto leadByte = static_cast<unsigned char>(text[0]);
  if (leadByte < 0x80) return Utf8Char{leadByte, 1};
  std::optional<Utf8Lead> lead = DecodeUtf8Lead(leadByte);
  if (!lead) return std::nullopt;
  const auto length = static_cast<std::size_t>(lead->ContinuationBytes) + 1;
  if (text.size() < length) return std::nullopt;
  char32_t codePoint = lead->Bits;
  for (std::size_t i = 1; i < length; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    unsigned char low = i == 1 ? lead->SecondLow : 0x80;
    unsigned char high = i == 1 ? lead->SecondHigh : 0xBF;
    if (byte < low || byte > high) return std::nullopt;
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return Utf8Char{codePoint, length};
}

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    std::optional<Utf8Char> c = DecodeUtf8Char(text);
    if (!c) return false;
    text.remove_prefix(c->Length);
  }
  return true;
}

bool Utf8ToCp437(std::string_view utf8, std::string& cp437, char32_t& missing) {
  cp437.clear();
  while (!utf8.empty()) {
    std::optional<Utf8Char> c = DecodeUtf8Char(utf8);
    if (!c) {
      missing = kReplacementCharacter;
      return false;
    }
    std::optional<unsigned char> byte = CodePointToCp437(c->CodePoint);
    if (!byte) {
      missing = c->CodePoint;
      return false;
    }
    cp437.push_back(static_cast<char>(*byte));
    utf8.remove_prefix(c->Length);
  }
  return true;
}

// nl_langinfo answers for the current locale, so the environment's LC_CTYPE is set
// for the question and the previous one put back afterwards.
GlyphEncoding GlyphEncodingOfLocale() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  std::string previous = current != nullptr ? current : "C";
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* name = nl_langinfo(CODESET);
    if (name != nullptr) codeset = name;
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  std::string folded;
  for (char c : codeset) {
    if (c != '-' && c != '_')
      folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return folded == "utf8" ? GlyphEncoding::kUtf8 : GlyphEncoding::kAscii;
}

}  // namespace exprasm
