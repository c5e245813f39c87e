// Splits an expression line into tokens by character classes alone: runs of word
// characters, single punctuation characters, and one or two relational characters.
#include "frontend/tokenizer.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "frontend/byte_classes.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace exprasm {

namespace {

// No operator that a word can be ends in a character of the Other class (a type
// character): such a word is an operand without asking the operator index.
constexpr bool NoOperatorWordEndsInOther() {
  for (const OperatorRow& row : kOperatorRows) {
    const std::string_view text = row.OpToken;
    if (!text.empty() && ClassOfByte(static_cast<unsigned char>(text.front())) == CharClass::Word &&
        ClassOfByte(static_cast<unsigned char>(text.back())) == CharClass::Other) {
      return false;
    }
  }
  return true;
}
static_assert(NoOperatorWordEndsInOther());

// The operator row of every single character, 0 for none: a token of one character takes
// its row without the index. A speed trick: 4 064 against 4 201 instructions a line.
constexpr auto kRowOfCharacter = [] {
  std::array<std::uint8_t, 256> rows{};
  for (int c = 0; c < 256; ++c) {
    const char text[1] = {static_cast<char>(c)};
    rows[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(FindOperator(std::string_view(text, 1)));
  }
  return rows;
}();

// Emits the token [start, start + length) of the line: its operator row, or an operand.
void EmitToken(std::string_view ExprText, std::size_t start, std::size_t length, TextList& Tokens) {
  const bool operand = ClassOf(ExprText[start + length - 1]) == CharClass::Other;
  const int row = operand       ? 0
                  : length == 1 ? kRowOfCharacter[static_cast<unsigned char>(ExprText[start])]
                                : FindOperator({ExprText.data() + start, length});
  Tokens.Append(row != 0 ? TextPiece::Operator(row, start) : TextPiece::Operand(start, length));
}

#if defined(__SSE2__)
// The bytes that end a word by the class table, as ranges of byte values for the vector
// compares.
struct ByteRange {
  unsigned char Lo, Hi;
};
constexpr std::size_t CountWordEndRanges() {
  std::size_t count = 0;
  for (int c = 0; c < 256; ++c) {
    if (EndsWord(kClassOfByte[c]) && (c == 0 || !EndsWord(kClassOfByte[c - 1]))) ++count;
  }
  return count;
}
constexpr auto kWordEndRanges = [] {
  std::array<ByteRange, CountWordEndRanges()> ranges{};
  std::size_t n = 0;
  for (int c = 0; c < 256; ++c) {
    if (!EndsWord(kClassOfByte[c])) continue;
    if (c == 0 || !EndsWord(kClassOfByte[c - 1])) ranges[n++].Lo = static_cast<unsigned char>(c);
    ranges[n - 1].Hi = static_cast<unsigned char>(c);
  }
  return ranges;
}();
#endif

// Bit k: whether byte k of the sixteen at `bytes` ends a word.
inline std::uint32_t WordEnds16(const char* bytes) {
#if defined(__SSE2__)
  __m128i c;
  std::memcpy(&c, bytes, sizeof c);
  __m128i ends = _mm_setzero_si128();
  for (const ByteRange range : kWordEndRanges) {
    // Shifted so that Lo is the least signed byte, one signed comparison tells the range.
    const __m128i shifted = _mm_add_epi8(c, _mm_set1_epi8(static_cast<char>(0x80 - range.Lo)));
    ends = _mm_or_si128(
        ends, _mm_cmplt_epi8(shifted,
                             _mm_set1_epi8(static_cast<char>(-128 + (range.Hi - range.Lo + 1)))));
  }
  return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
#else
  std::uint32_t ends = 0;
  for (unsigned k = 0; k < 16; ++k)
    ends |= std::uint32_t{EndsWord(ClassOf(bytes[k]))} << k;
  return ends;
#endif
}

// The ends of the words of a line, 64 bytes at a time as bits, so that the end of a word
// is found without a branch on each byte. A speed trick: 194 against 202 ms for 500 000
// lines at -j 1 (4 405 against 4 299 instructions a line). Every sixteen bytes read start
// before the end of the line, so that its padding holds those behind the end.
static_assert(kPaddedBytes >= 16);
class WordEndScan {
 public:
  // The first `length` bytes of `line` are scanned.
  WordEndScan(PaddedView line, std::size_t length) : text_(line.Text().data()), length_(length) {}
  // The first byte after `i` that ends a word; there is one before the line's end.
  std::size_t After(std::size_t i) {
    const std::size_t from = i + 1;
    if ((from & ~std::size_t{63}) != base_) Load(from & ~std::size_t{63});
    const std::uint64_t rest = ends_ >> (from & 63);
    if (rest != 0) return from + static_cast<std::size_t>(std::countr_zero(rest));
    do {
      Load(base_ + 64);
    } while (ends_ == 0);
    return base_ + static_cast<std::size_t>(std::countr_zero(ends_));
  }

 private:
  void Load(std::size_t base) {
    base_ = base;
    ends_ = 0;
    for (std::size_t k = 0; k < 64; k += 16) {
      if (base + k >= length_) {
        ends_ |= ~std::uint64_t{0} << k;
        return;
      }
      ends_ |= std::uint64_t{WordEnds16(text_ + base + k)} << k;
    }
  }

  const char* text_;
  std::size_t length_;
  std::size_t base_ = ~std::size_t{0};
  std::uint64_t ends_ = 0;
};

}  // namespace

void Tokenize(PaddedView padded, TextList& Tokens) {
  const std::string_view ExprText = padded.Text();
  Tokens.Clear(ExprText);
  // A word is emitted only when a blank, single or relational character ends it, so no
  // token stands after the last of them (the line always ends with ":"). The scan stops
  // there, and every word it meets has its end before that.
  std::size_t length = ExprText.size();
  while (length > 0 && !EndsWord(ClassOf(ExprText[length - 1])))
    --length;
  WordEndScan words(padded, length);
  std::size_t i = 0;
  while (i < length) {
    const CharClass cls = ClassOf(ExprText[i]);
    std::size_t size = 1;
    if (cls == CharClass::Word) {
      // A word runs up to the next blank, single or relational character, which ends it.
      size = words.After(i) - i;
    } else if (cls == CharClass::Relational) {
      // Any two relational characters form one token, and a third starts the next one.
      if (i + 1 < length && ClassOf(ExprText[i + 1]) == CharClass::Relational) size = 2;
    } else if (cls != CharClass::Single) {
      // A blank only ends a word; any other character outside a word is lost.
      ++i;
      continue;
    }
    EmitToken(ExprText, i, size, Tokens);
    i += size;
    // Tokens mostly stand one blank apart: stepping over it without a branch spares the
    // scan a turn that mispredicts. With the operand words above, a speed trick: 112
    // against 132 ns a line of upper-casing and Tokenize (4 343 against 4 411 instructions).
    i += static_cast<std::size_t>(i < length && ExprText[i] == kBlank);
  }
}

}  // namespace exprasm
