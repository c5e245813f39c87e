// Splits an expression line into tokens by character classes alone.
#pragma once

#include <string_view>

#include "frontend/text_list.hpp"

namespace exprasm {

// Clears `Tokens` and fills it from entry 1 with the tokens of `ExprText`, each a piece of
// it; the row of every token that is an operator is found here, once, and travels with it.
// `ExprText` must outlive the use of `Tokens`.
void Tokenize(std::string_view ExprText, TextList& Tokens);

}  // namespace exprasm
