// Splits an expression line into tokens by character classes alone.
#pragma once

#include <string>
#include <string_view>

#include "frontend/operator_table.hpp"
#include "frontend/reverse_polish.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

// Clears `Tokens` and fills it from entry 1 with the tokens of `ExprText`, each a piece of
// it; the row of every token that is an operator is found here, once, and travels with it.
// `ExprText` must outlive the use of `Tokens`.
void Tokenize(const OperatorTable& table, std::string_view ExprText, TextList& Tokens);

// Tokenize, and ConvertToRpn of the tokens as each is cut: the same Tokens, RpnItems, state
// and OutputText as the two one after the other, for one walk over the line. A line short
// enough for the joined texts (TextListWriter::Takes) stays in Tokens.PaddedLine as PadLine
// gives it, for the generation to read.
void TokenizeAndConvert(const OperatorTable& table, std::string_view ExprText, TextList& Tokens,
                        TextList& RpnItems, RpnState& state, std::string& OutputText);

}  // namespace exprasm
