// Base64 (RFC 4648, standard alphabet, with padding), the form in which a terminal
// takes clipboard text.
#pragma once

#include <string>
#include <string_view>

namespace exprasm {

std::string EncodeBase64(std::string_view bytes);

}  // namespace exprasm
