// Splits an expression line into tokens by character classes alone.
#pragma once

#include <string_view>

#include "frontend/text_list.hpp"

namespace exprasm {

// Clears `Tokens` and fills it from entry 1 with the tokens of `ExprText`.
void Tokenize(std::string_view ExprText, TextList& Tokens);

}  // namespace exprasm
