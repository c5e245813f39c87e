// Converts the infix token list into reverse Polish order: a precedence conversion with
// a stack of pending operators, plus fixed rules for parentheses, ",", the unary minus
// and the prefix operators. The ":" that ends every line flushes the stack.
#include "frontend/reverse_polish.hpp"

#include <array>

namespace exprasm {

namespace {

// The rows the conversion's fixed rules name.
constexpr int kOpenRow = BuiltInRowOf("(");
constexpr int kCloseRow = BuiltInRowOf(")");
constexpr int kMinusRow = BuiltInRowOf("-");
constexpr int kUnaryMinusRow = BuiltInRowOf("-%");
constexpr int kCommaRow = BuiltInRowOf(",");
static_assert(kOpenRow != 0 && kCloseRow != 0 && kMinusRow != 0 && kUnaryMinusRow != 0 &&
                  kCommaRow != 0,
              "the fixed rules name rows of the operator table");

// Operators that wait on the stack for their operand instead of popping anything first.
constexpr std::string_view kPrefixOperators[] = {
    "NOT", "SIN", "COS", "TAN", "SQR", "EXP2", "EXP10", "LOG", "LOG2", "LOG10", "ABS", "-%",
};

// Whether each row (index = row) is a prefix operator.
constexpr auto kIsPrefixRow = [] {
  std::array<bool, kOperatorRowCount + 1> isPrefix{};
  for (std::string_view text : kPrefixOperators)
    isPrefix[static_cast<std::size_t>(BuiltInRowOf(text))] = true;
  return isPrefix;
}();

constexpr bool EveryPrefixOperatorIsARow() {
  for (std::string_view text : kPrefixOperators) {
    if (BuiltInRowOf(text) == 0) return false;
  }
  return true;
}
static_assert(EveryPrefixOperatorIsARow(), "the prefix list names rows of the operator table");

// The operations on OperatorStack.
struct StackOps {
  const OperatorTable& table;
  RpnState& state;
  std::string& OutputText;

  void PushOperator(TextPiece op) { state.OperatorStack.Push(op); }

  // An empty stack reports the unmatched ")" and gives the empty text, row 1.
  TextPiece PopOperator() {
    if (state.OperatorStack.Empty()) {
      OutputText += kRpnErrorLine;
      state.RpnFailed = true;
      return TextPiece::Operator(BuiltInRowOf(""));
    }
    return state.OperatorStack.Pop();
  }

  int PrecedenceOf(TextPiece op) const { return table.Row(op.Row()).OpPrecedence; }

  int TopPrecedence() const {
    return state.OperatorStack.Empty() ? -1 : PrecedenceOf(state.OperatorStack.Peek());
  }
};

}  // namespace

void ConvertToRpn(const OperatorTable& table, const TextList& Tokens, TextList& RpnItems,
                  RpnState& state, std::string& OutputText) {
  StackOps stack{table, state, OutputText};
  state.OperatorStack.Clear();
  state.RpnFailed = false;
  RpnItems.Clear();
  RpnItems.Line = Tokens.Line;

  const int TokenCount = Tokens.Count;
  for (int j = 1; j <= TokenCount; ++j) {
    // A copy of the token; renaming a minus never changes Tokens.
    const TextPiece T = Tokens.Entries[static_cast<std::size_t>(j - 1)];
    if (!T.IsOperator()) {
      RpnItems.Append(T);
      continue;
    }
    const int row = T.Row();
    if (row == kOpenRow) {
      stack.PushOperator(T);
      continue;
    }
    if (row == kCloseRow) {
      while (!state.OperatorStack.Empty() && state.OperatorStack.Peek().Row() != kOpenRow) {
        RpnItems.Append(stack.PopOperator());
      }
      stack.PopOperator();  // drops the "(", or reports that there was none
      continue;
    }
    // A minus after an operand or after ")" takes two operands; any other minus is unary.
    if (row == kMinusRow) {
      const TextPiece previous = j > 1 ? Tokens.Entries[static_cast<std::size_t>(j - 2)] : T;
      const bool binaryMinus = j > 1 && (!previous.IsOperator() || previous.Row() == kCloseRow);
      if (!binaryMinus) {
        stack.PushOperator(TextPiece::Operator(kUnaryMinusRow));
        continue;
      }
    } else if (kIsPrefixRow[static_cast<std::size_t>(row)]) {
      stack.PushOperator(T);
      continue;
    }
    const int precedence = stack.PrecedenceOf(T);
    while (stack.TopPrecedence() >= precedence) {
      RpnItems.Append(stack.PopOperator());
    }
    if (row != kCommaRow) stack.PushOperator(T);
  }
  // No final emptying: the ":" of the line has already flushed the stack and stays on it.
}

}  // namespace exprasm
