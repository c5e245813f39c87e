// Splits an expression line into tokens by character classes alone: runs of word
// characters, single punctuation characters, and one or two relational characters.
#include "frontend/tokenizer.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "frontend/byte_classes.hpp"
#include "frontend/rpn_converter.hpp"

namespace exprasm {

namespace {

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

// Finds where the words of a line end. The bytes are classed sixteen at a time (WordEnds),
// 64 of them as the scan reaches them, into a mask of the bytes that end a word; the end of
// a word is then the first bit of the mask behind its start. callgrind over 20 000 generated
// batch lines counts 3 949 instructions and 46.3 mispredicted branches a line against 3 972
// and 49.4 when each word's next eight bytes were classed by a lookup each, and whether a
// word held a type character was a mask of its own.
class WordScanner {
 public:
  // `readable` bytes at `bytes` may be read: the line padded (PadLine), or the line alone.
  WordScanner(const char* bytes, std::size_t length, std::size_t readable)
      : bytes_(bytes), length_(length), readable_(readable) {}

  // The byte that ends the word that starts at `start`, a word character of the line, or
  // the line's length. Inline, and the classing of a block not: called for every word,
  // the call saved and restored registers around a few instructions.
  [[gnu::always_inline]] std::size_t EndOfWord(std::size_t start) {
    const std::size_t block = start & ~std::size_t{63};
    if (block != base_) Load(block);
    const std::uint64_t ends = ends_ >> (start & 63);
    if (ends != 0) return start + static_cast<std::size_t>(std::countr_zero(ends));
    // The word runs into the next block, or further.
    do {
      Load(base_ + 64);
    } while (ends_ == 0);
    return base_ + static_cast<std::size_t>(std::countr_zero(ends_));
  }

 private:
  // The mask of the 64 bytes from `base`. Past the line's end every byte ends a word, so
  // that a word cut off by the end ends there; bytes further on are not classed.
  [[gnu::noinline]] void Load(std::size_t base) {
    base_ = base;
    ends_ = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t at = base + 16 * k;
      if (at >= length_) {
        ends_ |= ~std::uint64_t{0} << (16 * k);
        return;
      }
      std::uint32_t ends;
      if (at + 16 <= readable_) {
        ends = WordEnds(bytes_ + at);
      } else {
        // The last bytes of a line that is not padded, with blanks behind them.
        char tail[16];
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, bytes_ + at, readable_ - at);
        ends = WordEnds(tail);
      }
      ends_ |= std::uint64_t{ends} << (16 * k);
    }
  }

  const char* bytes_;
  std::size_t length_;
  std::size_t readable_;
  std::size_t base_ = ~std::size_t{0};  // no block yet
  std::uint64_t ends_ = 0;
};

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
    if constexpr (std::is_same_v<Writer, TextListWriter>) {
      // A short operand's bytes are read once for both lists, which the store into the
      // first list's text would otherwise make the compiler read again: 3 814 against
      // 3 846 instructions a line (callgrind, 20 000 generated batch lines).
      if (length < kPaddedBytes) {
        const TextListWriter::Copy copy = Tokens.Read(start);
        Tokens.AddCopied(T, copy, length);
        Converter.OperandCopied(T, copy, length);
        return;
      }
    }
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
void CutTokens(const OperatorTable& table, std::string_view ExprText, std::string_view padded,
               Sink& sink) {
  const std::size_t length = ExprText.size();
  WordScanner words = padded.empty() ? WordScanner(ExprText.data(), length, length)
                                     : WordScanner(padded.data(), length, padded.size());
  std::size_t i = 0;
  while (i < length) {
    const CharClass cls = ClassOf(ExprText[i]);
    std::size_t size = 1;
    int row = 0;
    if (cls == CharClass::Word) {
      // A word runs up to the next blank, single or relational character, which ends it.
      const std::size_t end = words.EndOfWord(i);
      // A word still being collected at the end is not emitted: the line always ends with ":".
      if (end == length) break;
      size = end - i;
      // A word that ends in a type character, as an operand most often does, is none of
      // the operators, whose words hold word characters only (see above).
      if (ClassOf(ExprText[end - 1]) != CharClass::Other)
        row = RowOfToken(table, ExprText, i, size);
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
    // Added without a branch, since whether a blank follows is the writer's whim: 3 872
    // against 3 814 instructions, but 39.6 against 44.4 mispredicted branches a line in
    // callgrind's simulation, and 100 000 lines with -j 1 take 58.6 against 59.3 ms of
    // processor time (10th percentile of 120 interleaved runs; fastest 56.6 against 58.2).
    i += static_cast<std::size_t>(i < length && ExprText[i] == ' ');
  }
}

template <typename Writer>
void CutAndConvert(const OperatorTable& table, std::string_view ExprText, TextList& Tokens,
                   TextList& RpnItems, RpnState& state, std::string& OutputText,
                   std::string_view padded) {
  RpnConverter<Writer> converter(RpnItems, state, OutputText, ExprText.size(), padded);
  ConvertingSink<Writer> sink{{Tokens, ExprText.size(), ExprText.size(), padded}, converter};
  CutTokens(table, ExprText, padded, sink);
}

}  // namespace

// A line has no more tokens than bytes.
void Tokenize(const OperatorTable& table, std::string_view ExprText, TextList& Tokens) {
  Tokens.Line = ExprText;
  if (TextListWriter::Takes(ExprText)) {
    const std::string_view padded = PadLine(ExprText, Tokens.PaddedLine);
    TokenSink<TextListWriter> sink{{Tokens, ExprText.size(), ExprText.size(), padded}};
    CutTokens(table, ExprText, padded, sink);
  } else {
    TokenSink<TextListAppender> sink{{Tokens, ExprText.size(), ExprText.size(), {}}};
    CutTokens(table, ExprText, {}, sink);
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
