// The reference evaluator: a stack machine over the reverse Polish items, computing in
// 64 bits and cutting every result to the width of its type.
#include "tests/execution/reference_value.hpp"

#include <array>
#include <stdexcept>
#include <vector>

namespace exprasm::testing {

namespace {

// A value travels as the low bits of a 32-bit word and has no sign until Signed reads one into it.
// For Bytes 2, Mask is 0xFFFF and SignBit 0x8000; the shifts are done in 64 bits because Bytes 4
// shifts by 32.
struct Width {
  int Bytes;
  std::uint64_t Mask() const { return (std::uint64_t{1} << (8 * Bytes)) - 1; }
  std::uint64_t SignBit() const { return std::uint64_t{1} << (8 * Bytes - 1); }
  std::uint32_t Cut(std::uint64_t value) const {
    return static_cast<std::uint32_t>(value & Mask());
  }
  // Bits above the width are dropped first, then 2^(8 * Bytes) is subtracted if the sign bit is
  // set: for a byte, 0xFE gives 254 - 255 - 1 = -2.
  std::int64_t Signed(std::uint32_t value) const {
    const std::uint64_t v = value & Mask();
    return (v & SignBit()) != 0
               ? static_cast<std::int64_t>(v) - static_cast<std::int64_t>(Mask()) - 1
               : static_cast<std::int64_t>(v);
  }
};

Width WidthOf(char typeChar) {
  if (typeChar == '?') return {1};
  if (typeChar == '%') return {2};
  if (typeChar == '&') return {4};
  throw std::invalid_argument(std::string("no type character: ") + typeChar);
}

// The views point into the caller's text, which must outlive the list. Two blanks in a row give an
// empty item, a single trailing blank gives none.
std::vector<std::string_view> ItemsOf(std::string_view items) {
  std::vector<std::string_view> list;
  while (!items.empty()) {
    const std::size_t blank = items.find(' ');
    list.push_back(items.substr(0, blank));
    if (blank == std::string_view::npos) break;
    items.remove_prefix(blank + 1);
  }
  return list;
}

// The last character is taken for the type character without a check, so "-%" is rejected by its
// '-' and a lone "5" by its length.
bool IsNumber(std::string_view operand) {
  if (operand.size() < 2) return false;
  for (char c : operand.substr(0, operand.size() - 1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::uint32_t NumberValue(std::string_view operand, Width w) {
  std::uint64_t value = 0;
  // Cutting to 32 bits at each digit keeps a long number from overflowing and leaves the low bits
  // right: 300? ends as 300 & 0xFF = 44.
  for (char c : operand.substr(0, operand.size() - 1))
    value = (value * 10 + static_cast<std::uint64_t>(c - '0')) & 0xFFFFFFFFu;
  return w.Cut(value);
}

// Binary takes whatever it does not recognise for "^", so a new entry needs its own branch there.
// RandomExpression picks by index, so the order here also decides what a seed generates.
constexpr std::array<std::string_view, 13> kBinary = {"+",   "-", "*", "/", "\\", "AND", "OR",
                                                      "XOR", ">", "<", "=", "<>", "^"};
constexpr std::array<std::string_view, 3> kUnary = {"-%", "NOT", "ABS"};

bool IsOneOf(std::string_view item, auto const& list) {
  for (std::string_view entry : list)
    if (item == entry) return true;
  return false;
}

// x^n in the width; a byte exponent is unsigned, the others signed, and a negative one
// leaves 1 and -1 their power and every other base 0.
std::uint32_t Power(std::uint32_t base, std::uint32_t exponent, Width w) {
  std::uint64_t n = exponent & w.Mask();
  if (w.Bytes > 1 && w.Signed(exponent) < 0) {
    const std::int64_t b = w.Signed(base);
    if (b != 1 && b != -1) return 0;
    // Only 1 and -1 get here, and their power depends just on whether the exponent is odd, so its
    // magnitude serves: (-1)^-3 is (-1)^3 = -1.
    n = static_cast<std::uint64_t>(-w.Signed(exponent));
  }
  std::uint64_t result = 1;
  std::uint64_t square = base & w.Mask();
  // Square and multiply, one exponent bit a round: 3^5 takes 3, skips 9, then multiplies by 81 for
  // 243. Exponent 0 leaves the result at 1, for base 0 too.
  for (; n != 0; n >>= 1) {
    if ((n & 1) != 0) result = (result * square) & w.Mask();
    square = (square * square) & w.Mask();
  }
  return w.Cut(result);
}

// The quotient truncated toward zero; none for a divide error.
std::optional<std::uint32_t> Quotient(std::uint32_t a, std::uint32_t b, Width w) {
  if ((b & w.Mask()) == 0) return std::nullopt;
  if (w.Bytes == 1) return w.Cut((a & w.Mask()) / (b & w.Mask()));
  // The 64-bit division can hold what the width cannot: -32768 / -1 gives 32768, above 32767, and
  // counts as a divide error.
  const std::int64_t q = w.Signed(a) / w.Signed(b);
  if (q > static_cast<std::int64_t>(w.SignBit() - 1)) return std::nullopt;  // min / -1
  return w.Cut(static_cast<std::uint64_t>(q));
}

std::optional<std::uint32_t> Binary(std::string_view op, std::uint32_t a, std::uint32_t b,
                                    Width w) {
  // Comparisons are signed at every width, bytes included, although byte division and byte
  // exponents are unsigned: 0xFF? < 1? compares -1 with 1 and gives 1.
  const std::int64_t sa = w.Signed(a);
  const std::int64_t sb = w.Signed(b);
  if (op == "+") return w.Cut(std::uint64_t{a} + b);
  if (op == "-") return w.Cut(std::uint64_t{a} - b);
  if (op == "*") return w.Cut(std::uint64_t{a} * b);
  if (op == "/" || op == "\\") return Quotient(a, b, w);
  if (op == "AND") return w.Cut(a & b);
  if (op == "OR") return w.Cut(a | b);
  if (op == "XOR") return w.Cut(a ^ b);
  if (op == ">") return sa > sb ? 1 : 0;
  if (op == "<") return sa < sb ? 1 : 0;
  if (op == "=") return sa == sb ? 1 : 0;
  if (op == "<>") return sa != sb ? 1 : 0;
  return Power(a, b, w);
}

std::uint32_t Unary(std::string_view op, std::uint32_t a, Width w) {
  if (op == "-%") return w.Cut(std::uint64_t{0} - a);
  if (op == "NOT") return w.Cut(~std::uint64_t{a});
  // The smallest value is its own ABS, since its negation does not fit: byte 0x80 stays 0x80.
  return w.Signed(a) < 0 ? w.Cut(std::uint64_t{0} - a) : w.Cut(a);  // ABS
}

std::uint32_t RandomValue(Width w, std::mt19937_64& random) {
  switch (random() % 10) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return w.Cut(w.Mask());  // -1
    case 3:
      return w.Cut(w.SignBit());  // the smallest
    case 4:
      return w.Cut(w.SignBit() - 1);  // the largest
    case 5:
      return w.Cut(0 - std::uint64_t{2} - random() % 3);  // -2 .. -4
    case 6:
    case 7:
      return static_cast<std::uint32_t>(random() % 16);
    default:
      return w.Cut(random());
  }
}

}  // namespace

// The first reverse Polish item is an operand, and its type holds for the whole expression because
// ReferenceValue refuses mixed types.
int WidthOfItems(std::string_view items) {
  const std::string_view first = items.substr(0, items.find(' '));
  return WidthOf(first.empty() ? ' ' : first.back()).Bytes;
}

// An empty result means a divide error and nothing else; malformed items or a variable without a
// value throw.
std::optional<std::uint32_t> ReferenceValue(std::string_view items, const Variables& values) {
  struct Entry {
    std::uint32_t Value;
    Width W;
  };
  std::vector<Entry> stack;
  bool divideError = false;
  auto pop = [&stack]() {
    if (stack.empty()) throw std::invalid_argument("an operator without its operands");
    const Entry top = stack.back();
    stack.pop_back();
    return top;
  };
  for (std::string_view item : ItemsOf(items)) {
    if (IsOneOf(item, kBinary)) {
      // The right operand was pushed last, so it comes off first; swapping the two pops would turn
      // "A B -" into B - A.
      const Entry b = pop();
      const Entry a = pop();
      if (a.W.Bytes != b.W.Bytes) throw std::invalid_argument("operands of two types");
      const std::optional<std::uint32_t> value = Binary(item, a.Value, b.Value, a.W);
      // The processor stops at the first divide error; the value no longer matters.
      if (!value) divideError = true;
      // After a divide error a 0 stands in, so the remaining items are still checked for form. A
      // comparison's 1 or 0 keeps the operands' width.
      stack.push_back({value.value_or(0), a.W});
    } else if (IsOneOf(item, kUnary)) {
      const Entry a = pop();
      stack.push_back({Unary(item, a.Value, a.W), a.W});
    } else {
      const Width w = WidthOf(item.empty() ? ' ' : item.back());
      if (IsNumber(item)) {
        stack.push_back({NumberValue(item, w), w});
        continue;
      }
      const auto found = values.find(item);
      if (found == values.end()) throw std::invalid_argument("no value for " + std::string(item));
      stack.push_back({w.Cut(found->second), w});
    }
  }
  if (stack.size() != 1) throw std::invalid_argument("not one value at the end");
  if (divideError) return std::nullopt;
  return stack.back().Value;
}

Variables RandomValues(std::string_view items, std::mt19937_64& random) {
  Variables values;
  for (std::string_view item : ItemsOf(items)) {
    if (IsOneOf(item, kBinary) || IsOneOf(item, kUnary) || IsNumber(item)) continue;
    // A variable that occurs again keeps its first value and uses up no random numbers.
    if (values.contains(item)) continue;
    const Width w = WidthOf(item.back());
    std::uint32_t value = RandomValue(w, random);
    if (!values.empty() && random() % 5 == 0) {
      // Equal operands, for the comparisons and the divisions of a value by itself.
      auto other = values.begin();
      std::advance(other, static_cast<long>(random() % values.size()));
      value = other->second;
    }
    values.emplace(item, value);
  }
  return values;
}

// Depth 0 forces an operand, which bounds the recursion; above that, one call in four stops early.
// Operands are the variables A to F or a number.
std::string RandomExpression(char typeChar, int depth, std::mt19937_64& random) {
  const std::string type(1, typeChar);
  if (depth == 0 || random() % 4 == 0) {
    if (random() % 4 != 0) return std::string(1, static_cast<char>('A' + random() % 6)) + type;
    // A number, from the ones an operation turns on to any the width holds.
    const Width w = WidthOf(typeChar);
    const std::uint64_t number = random() % 3 == 0 ? random() % 4 : RandomValue(w, random);
    return std::to_string(number) + type;
  }
  // One index runs over both tables, the binary operators first: of 16 picks, 0 to 12 are binary
  // and 13 is "-%".
  const std::uint64_t pick = random() % (kBinary.size() + kUnary.size());
  if (pick >= kBinary.size())
    return RandomExpression(typeChar, depth - 1, random) + " " +
           std::string(kUnary[pick - kBinary.size()]);
  // Two separate statements fix the order of the random draws. Inside one + expression the
  // compiler could evaluate either side first, and a seed would not give the same text everywhere.
  std::string left = RandomExpression(typeChar, depth - 1, random);
  std::string right = RandomExpression(typeChar, depth - 1, random);
  return left + " " + right + " " + std::string(kBinary[pick]);
}

}  // namespace exprasm::testing
