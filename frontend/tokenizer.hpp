// Splits an expression line into tokens by character classes alone.
#pragma once

#include "frontend/padded_line.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

// Clears `Tokens` and fills it from entry 1 with the tokens of `ExprText`, each a piece of
// it; the row of every token that is an operator is found here, once, and travels with it.
// `ExprText` must outlive the use of `Tokens`; it is padded, so that the scan reads it
// sixteen bytes at a time.
void Tokenize(PaddedView ExprText, TextList& Tokens);

}  // namespace exprasm
