// Converts the infix token list into reverse Polish order, one token after the other.
#include "frontend/reverse_polish.hpp"

#include "frontend/rpn_converter.hpp"

namespace exprasm {

namespace {

template <typename ItemWriter>
void Convert(const TextList& Tokens, TextList& RpnItems, RpnState& state, std::string& OutputText,
             std::string_view padded) {
  RpnConverter<ItemWriter> converter(RpnItems, state, OutputText,
                                     static_cast<std::size_t>(Tokens.Count), padded);
  // Copies of the tokens: renaming a minus never changes Tokens.
  for (const TextPiece T : Tokens.Pieces()) {
    if (T.IsOperator()) {
      converter.Operator(T);
    } else {
      converter.Operand(T);
    }
  }
  // No final emptying: the ":" of the line has already flushed the stack and stays on it.
}

}  // namespace

void ConvertToRpn(const OperatorTable& /*table*/, const TextList& Tokens, TextList& RpnItems,
                  RpnState& state, std::string& OutputText) {
  RpnItems.Line = Tokens.Line;
  // The same choice as the tokenizer's, by the length of the line.
  if (TextListWriter::Takes(Tokens.Line)) {
    Convert<TextListWriter>(Tokens, RpnItems, state, OutputText,
                            PadLine(Tokens.Line, RpnItems.PaddedLine));
  } else {
    Convert<TextListAppender>(Tokens, RpnItems, state, OutputText, {});
  }
}

}  // namespace exprasm
