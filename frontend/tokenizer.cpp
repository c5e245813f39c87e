// Splits an expression line into tokens by character classes alone: runs of word
// characters, single punctuation characters, and one or two relational characters.
#include "frontend/tokenizer.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "frontend/rpn_converter.hpp"

namespace exprasm {

namespace {

enum class CharClass : unsigned char { Word, Blank, Single, Relational, Other };

// Lower-case letters count as letters, as if the line had been upper-cased; the token
// texts are still cut from the line unchanged.
constexpr CharClass ClassOfByte(unsigned char c) {
  if ((c >= '0' && c <= '9') || c == '.' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    return CharClass::Word;
  }
  switch (c) {
    case ' ':
      return CharClass::Blank;
    case ',':
    case '(':
    case ')':
    case '+':
    case '-':
    case '*':
    case '/':
    case '\\':
    case '^':
    case ':':
      return CharClass::Single;
    case '<':
    case '>':
    case '=':
      return CharClass::Relational;
    default:
      // Type characters, tabs and the rest: inside a word they stay in its text, since
      // the word is cut up to its delimiter; anywhere else they are lost.
      return CharClass::Other;
  }
}

// The class of every byte, so that the scan of a line costs one lookup per character.
constexpr auto kClassTable = [] {
  std::array<CharClass, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = ClassOfByte(static_cast<unsigned char>(c));
  return table;
}();

CharClass ClassOf(char c) {
  return kClassTable[static_cast<unsigned char>(c)];
}

// Every operator text that begins with a word character consists of word characters
// only ("AND", "LOG10", "99"): a word that holds a type character, or any other character
// of the Other class, is never an operator, and the index need not be asked.
constexpr bool OperatorWordsHoldWordCharactersOnly() {
  for (const OperatorRow& row : kOperatorRows) {
    if (row.OpToken.empty() ||
        ClassOfByte(static_cast<unsigned char>(row.OpToken.front())) != CharClass::Word) {
      continue;
    }
    for (char c : row.OpToken) {
      if (ClassOfByte(static_cast<unsigned char>(c)) != CharClass::Word) return false;
    }
  }
  return true;
}
static_assert(OperatorWordsHoldWordCharactersOnly(),
              "a word with a character of the Other class is an operand");

// The row of every one-character text, 0 where it is none: the single and relational
// characters are half the tokens of a line, and one lookup finds their row. With this
// table and the words skipped above, callgrind over 20 000 generated batch lines counts
// 5 793 instructions per line, 6 014 without; 500 000 lines with -j 1 take 0.47 s against
// 0.48 s (the fastest of seven runs each).
constexpr auto kRowOfCharacter = [] {
  std::array<std::uint8_t, 256> rows{};
  for (int c = 0; c < 256; ++c) {
    const char text[1] = {static_cast<char>(c)};
    rows[static_cast<std::size_t>(c)] =
        static_cast<std::uint8_t>(BuiltInRowOf(std::string_view(text, 1)));
  }
  return rows;
}();

// For the scan of a word: bit 0 for a byte that ends a word (blank, single, relational),
// bit 8 for a byte of the Other class, which a word holds.
constexpr auto kWordScanBits = [] {
  std::array<std::uint16_t, 256> bits{};
  for (int c = 0; c < 256; ++c) {
    const CharClass cls = ClassOfByte(static_cast<unsigned char>(c));
    bits[static_cast<std::size_t>(c)] =
        cls == CharClass::Other ? 0x100 : (cls == CharClass::Word ? 0 : 1);
  }
  return bits;
}();

struct WordEnd {
  std::size_t End;  // the byte that ends the word, or the line's length
  bool HoldsOther;  // a byte of the Other class stands in the word
};

// Where the word that starts at `start` ends. The eight bytes behind its first one are
// classed at once, without a branch per byte: most words are shorter, and the loop of a
// test per byte missed its exit once a word. Measured on 200 000 generated lines cut and
// converted in one process (fastest of 15 runs, three interleaved rounds): 182 against
// 192 ns a line, and the tokenizer alone 126 against 137 ns.
inline WordEnd ScanWord(std::string_view ExprText, std::size_t start) {
  const std::size_t length = ExprText.size();
  std::size_t i = start + 1;
  bool holdsOther = false;
  if (start + 9 <= length) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 8; ++k)
      bits |= std::uint32_t{kWordScanBits[static_cast<unsigned char>(ExprText[i + k])]} << k;
    const std::uint32_t ends = bits & 0xFF;
    if (ends != 0) {
      const int rest = std::countr_zero(ends);
      return {i + static_cast<std::size_t>(rest), ((bits >> 8) & ((1u << rest) - 1)) != 0};
    }
    holdsOther = (bits >> 8) != 0;
    i += 8;
  }
  for (; i < length; ++i) {
    const CharClass cls = ClassOf(ExprText[i]);
    if (cls != CharClass::Word && cls != CharClass::Other) break;
    holdsOther |= cls == CharClass::Other;
  }
  return {i, holdsOther};
}

// Where the tokens go: into Tokens, and, for the pipeline, also to the conversion. The
// tokens of a line are distinct pieces of it, no more than its bytes.
template <typename TokenWriter>
struct TokenSink {
  TokenWriter Tokens;
  void Operand(TextPiece T, std::size_t start, std::size_t length) {
    Tokens.AddCut(T, start, length);
  }
  void Operator(TextPiece T, std::size_t start, std::size_t length) {
    Tokens.AddCut(T, start, length);
  }
};
template <typename Writer>
struct ConvertingSink {
  Writer Tokens;
  RpnConverter<Writer>& Converter;
  void Operand(TextPiece T, std::size_t start, std::size_t length) {
    Tokens.AddCut(T, start, length);
    Converter.Operand(T);
  }
  void Operator(TextPiece T, std::size_t start, std::size_t length) {
    Tokens.AddCut(T, start, length);
    Converter.Operator(T);
  }
};

// The row of the token [start, start + length) of the line, 0 for an operand.
inline int RowOfToken(const OperatorTable& table, std::string_view ExprText, std::size_t start,
                      std::size_t length) {
  if (length == 1) {
    return table.Loaded ? kRowOfCharacter[static_cast<unsigned char>(ExprText[start])] : 0;
  }
  return FindOperator(table, ExprText.substr(start, length));
}

// Every token goes to the sink from one place, so that the conversion the sink runs is
// inlined once: with a place for each kind of token, the compiler called out of line what
// it could not inline twice, and callgrind over 20 000 generated batch lines counted 4 371
// instructions and 51.0 mispredicted branches a line against 4 338 and 49.0.
template <typename Sink>
void CutTokens(const OperatorTable& table, std::string_view ExprText, Sink& sink) {
  const std::size_t length = ExprText.size();
  std::size_t i = 0;
  while (i < length) {
    const CharClass cls = ClassOf(ExprText[i]);
    std::size_t size = 1;
    int row = 0;
    if (cls == CharClass::Word) {
      // A word runs up to the next blank, single or relational character, which ends it.
      const WordEnd word = ScanWord(ExprText, i);
      // A word still being collected at the end is not emitted: the line always ends with ":".
      if (word.End == length) break;
      size = word.End - i;
      if (!word.HoldsOther) row = RowOfToken(table, ExprText, i, size);
    } else if (cls == CharClass::Other || cls == CharClass::Blank) {
      ++i;
      continue;
    } else {
      // A single character is a token by itself; any two relational characters form one
      // token, and a third starts the next one.
      if (cls == CharClass::Relational && i + 1 < length &&
          ClassOf(ExprText[i + 1]) == CharClass::Relational) {
        size = 2;
      }
      row = RowOfToken(table, ExprText, i, size);
    }
    if (row != 0) {
      sink.Operator(TextPiece::Operator(row), i, size);
    } else {
      sink.Operand(TextPiece::Operand(i, size), i, size);
    }
    i += size;
    // The blank that most often follows a token is passed over here, not by a turn of the
    // loop: 4 020 against 4 068 instructions a line (callgrind, 20 000 generated batch lines).
    if (i < length && ExprText[i] == ' ') ++i;
  }
}

template <typename Writer>
void CutAndConvert(const OperatorTable& table, std::string_view ExprText, TextList& Tokens,
                   TextList& RpnItems, RpnState& state, std::string& OutputText,
                   std::string_view padded) {
  RpnConverter<Writer> converter(RpnItems, state, OutputText, ExprText.size(), padded);
  ConvertingSink<Writer> sink{{Tokens, ExprText.size(), ExprText.size(), padded}, converter};
  CutTokens(table, ExprText, sink);
}

}  // namespace

// A line has no more tokens than bytes.
void Tokenize(const OperatorTable& table, std::string_view ExprText, TextList& Tokens) {
  Tokens.Line = ExprText;
  if (TextListWriter::Takes(ExprText)) {
    TokenSink<TextListWriter> sink{
        {Tokens, ExprText.size(), ExprText.size(), PadLine(ExprText, Tokens.PaddedLine)}};
    CutTokens(table, ExprText, sink);
  } else {
    TokenSink<TextListAppender> sink{{Tokens, ExprText.size(), ExprText.size(), {}}};
    CutTokens(table, ExprText, sink);
  }
}

void TokenizeAndConvert(const OperatorTable& table, std::string_view ExprText, TextList& Tokens,
                        TextList& RpnItems, RpnState& state, std::string& OutputText) {
  Tokens.Line = ExprText;
  RpnItems.Line = ExprText;
  if (TextListWriter::Takes(ExprText)) {
    CutAndConvert<TextListWriter>(table, ExprText, Tokens, RpnItems, state, OutputText,
                                  PadLine(ExprText, Tokens.PaddedLine));
  } else {
    CutAndConvert<TextListAppender>(table, ExprText, Tokens, RpnItems, state, OutputText, {});
  }
}

}  // namespace exprasm
