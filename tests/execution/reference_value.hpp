// What an expression's code must compute, worked out apart from the generator: the value
// of reverse Polish items by the operators' meaning, and random well-typed expressions
// with random values to try it on.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "tests/execution/x86_machine.hpp"

namespace exprasm::testing {

// The value of the items (texts separated by single blanks) in the width of their type,
// with wrap-around. Bytes are unsigned in arithmetic, division and powers and signed in
// comparisons and ABS; integers and longs are signed. "\" and "/" truncate toward zero; a
// comparison gives 1 or 0; a negative exponent gives the truncated power. No value where
// the processor raises a divide error: a division by zero, or a quotient out of range.
std::optional<std::uint32_t> ReferenceValue(std::string_view items, const Variables& values);

// The width in bytes of the items' type, from the last character of the first item.
int WidthOfItems(std::string_view items);

// Values for every variable of the items: the values where arithmetic turns (0, 1, -1,
// the smallest and largest), small ones, any, and now and then another variable's value.
Variables RandomValues(std::string_view items, std::mt19937_64& random);

// A random well-typed expression of the type `typeChar` with at most `depth` levels of
// operators, as reverse Polish items; its variables are A to F.
std::string RandomExpression(char typeChar, int depth, std::mt19937_64& random);

}  // namespace exprasm::testing
