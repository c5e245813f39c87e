// The key vocabulary of the end-to-end scenarios: plain text stands for itself, names in
// angle brackets for the other keys ("<home>", "<c-f10>", "<esc>", "<lt>" for "<" itself),
// turned into the bytes that an xterm sends for them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exprasm::e2e {

// The bytes of `script`, cut into pieces that are to be written one after another. A lone
// Esc always ends a piece, because the program tells it from the start of an escape
// sequence only by the pause behind it. Throws std::invalid_argument for a name that is
// not in the vocabulary, so that a typo in a scenario cannot pass as text.
std::vector<std::string> EncodeKeys(std::string_view script);

}  // namespace exprasm::e2e
