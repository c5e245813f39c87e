// Splits an expression line into tokens by character classes alone: runs of word
// characters, single punctuation characters, and one or two relational characters.
#include "frontend/tokenizer.hpp"

#include "frontend/byte_classes.hpp"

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

// Emits the token [start, start + length) of the line: its operator row, or an operand.
void EmitToken(std::string_view ExprText, std::size_t start, std::size_t length, TextList& Tokens) {
  const bool operand = ClassOf(ExprText[start + length - 1]) == CharClass::Other;
  const int row = operand ? 0 : FindOperator({ExprText.data() + start, length});
  Tokens.Append(row != 0 ? TextPiece::Operator(row, start) : TextPiece::Operand(start, length));
}

}  // namespace

void Tokenize(std::string_view ExprText, TextList& Tokens) {
  Tokens.Clear(ExprText);
  // A word is emitted only when a blank, single or relational character ends it, so no
  // token stands after the last of them (the line always ends with ":"). The scan stops
  // there, and every word it meets has its end before that.
  std::size_t length = ExprText.size();
  while (length > 0 && !EndsWord(ClassOf(ExprText[length - 1])))
    --length;
  std::size_t i = 0;
  while (i < length) {
    const CharClass cls = ClassOf(ExprText[i]);
    std::size_t size = 1;
    if (cls == CharClass::Word) {
      // A word runs up to the next blank, single or relational character, which ends it.
      std::size_t end = i + 1;
      while (!EndsWord(ClassOf(ExprText[end])))
        ++end;
      size = end - i;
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
