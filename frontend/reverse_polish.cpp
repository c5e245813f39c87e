// Converts the infix token list into reverse Polish order: a precedence conversion with
// a stack of pending operators, plus fixed rules for parentheses, ",", the unary minus
// and the prefix operators. The ":" that ends every line flushes the stack.
#include "frontend/reverse_polish.hpp"

#include <iterator>
#include <string_view>

#include "frontend/text_index.hpp"

namespace exprasm {

namespace {

// Operators that wait on the stack for their operand instead of popping anything first.
constexpr std::string_view kPrefixOperators[] = {
    "NOT", "SIN", "COS", "TAN", "SQR", "EXP2", "EXP10", "LOG", "LOG2", "LOG10", "ABS", "-%",
};

constexpr TextIndex<std::size(kPrefixOperators)> kPrefixIndex(kPrefixOperators);

bool IsPrefixOperator(std::string_view text) {
  return kPrefixIndex.Find(text) != 0;
}

// The operations on OperatorStack. Entries above StackCount are kept so that a later
// push reuses their storage. The precedence of each entry is noted when it is pushed
// (for the lower kNotedDepth entries), so that the comparisons with the top of the stack
// need no lookup; deeper entries are looked up.
struct StackOps {
  static constexpr int kNotedDepth = 64;

  const OperatorTable& table;
  RpnState& state;
  std::string& OutputText;
  int notedPrecedence[kNotedDepth] = {};

  void PushOperator(std::string_view text, int precedence) {
    if (state.StackCount < kNotedDepth) notedPrecedence[state.StackCount] = precedence;
    const auto slot = static_cast<std::size_t>(state.StackCount);
    if (slot < state.OperatorStack.size()) {
      // `text` is a token or a literal, never an entry of this stack.
      StoreText(state.OperatorStack[slot], text);
    } else {
      state.OperatorStack.emplace_back(text);
    }
    ++state.StackCount;
  }

  // The popped text; it stays valid until the next push. An empty stack reports the
  // unmatched ")" and gives the empty text.
  std::string_view PopOperator() {
    if (state.StackCount == 0) {
      OutputText += kRpnErrorLine;
      state.RpnFailed = true;
      return {};
    }
    --state.StackCount;
    return state.OperatorStack[static_cast<std::size_t>(state.StackCount)];
  }

  std::string_view Top() const {
    return state.OperatorStack[static_cast<std::size_t>(state.StackCount - 1)];
  }

  int TopPrecedence() const {
    if (state.StackCount == 0) return -1;
    if (state.StackCount <= kNotedDepth) return notedPrecedence[state.StackCount - 1];
    return OperatorPrecedence(table, Top());
  }
};

}  // namespace

void ConvertToRpn(const OperatorTable& table, const TextList& Tokens, TextList& RpnItems,
                  RpnState& state, std::string& OutputText) {
  StackOps stack{table, state, OutputText};
  state.StackCount = 0;
  state.RpnFailed = false;
  RpnItems.Clear();

  const int TokenCount = Tokens.Count;
  const int unaryMinusPrecedence = OperatorPrecedence(table, "-%");
  // Whether token j - 1 is an operator: every token is looked up once, here.
  bool previousIsOperator = false;
  for (int j = 1; j <= TokenCount; ++j) {
    // A view of the token; renaming a minus never changes Tokens.
    std::string_view T = Tokens.At(j);
    const bool afterOperator = previousIsOperator;
    const int row = FindOperator(table, T);
    previousIsOperator = row != 0;
    if (!previousIsOperator) {
      RpnItems.Append(T);
      continue;
    }
    const int precedence = table.OpPrecedence[static_cast<std::size_t>(row)];
    if (T == "(") {
      stack.PushOperator(T, precedence);
      continue;
    }
    if (T == ")") {
      while (state.StackCount > 0 && stack.Top() != "(") {
        RpnItems.Append(stack.PopOperator());
      }
      stack.PopOperator();  // drops the "(", or reports that there was none
      continue;
    }
    // A minus after an operand or after ")" takes two operands; any other minus is unary.
    const bool binaryMinus = T == "-" && j > 1 && (!afterOperator || Tokens.At(j - 1) == ")");
    if (!binaryMinus) {
      if (T == "-") {
        stack.PushOperator("-%", unaryMinusPrecedence);
        continue;
      }
      if (IsPrefixOperator(T)) {
        stack.PushOperator(T, precedence);
        continue;
      }
    }
    while (stack.TopPrecedence() >= precedence) {
      RpnItems.Append(stack.PopOperator());
    }
    if (T != ",") stack.PushOperator(T, precedence);
  }
  // No final emptying: the ":" of the line has already flushed the stack and stays on it.
}

}  // namespace exprasm
