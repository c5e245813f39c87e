// The conversion into reverse Polish order: a precedence conversion with a stack of pending
// operators, plus fixed rules for parentheses, ",", the unary minus and the prefix
// operators. The ":" that ends every line flushes the stack and stays on it.
#include "frontend/reverse_polish.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace exprasm {

namespace {

constexpr int RowOf(std::string_view text) {
  return FindOperator(text);
}

// The rows the conversion's fixed rules name.
constexpr int kOpenRow = RowOf("(");
constexpr int kCloseRow = RowOf(")");
constexpr int kMinusRow = RowOf("-");
constexpr int kUnaryMinusRow = RowOf("-%");
constexpr int kCommaRow = RowOf(",");
static_assert(kOpenRow != 0 && kCloseRow != 0 && kMinusRow != 0 && kUnaryMinusRow != 0 &&
                  kCommaRow != 0,
              "the fixed rules name rows of the operator table");

// Operators that wait on the stack for their operand instead of popping anything first.
constexpr std::string_view kPrefixOperators[] = {
    "NOT", "SIN", "COS", "TAN", "SQR", "EXP2", "EXP10", "LOG", "LOG2", "LOG10", "ABS", "-%",
};

// What the conversion does with an operator of a row.
enum class Rule : std::uint8_t { kGeneral, kOpen, kClose, kMinus, kPrefix, kComma };

// The rule of every row, by row; entry 0 is never read.
constexpr auto kRuleOfRow = [] {
  std::array<Rule, OpCount + 1> rules{};
  for (std::string_view text : kPrefixOperators) {
    if (RowOf(text) == 0) throw "the prefix list names rows of the operator table";
    rules[static_cast<std::size_t>(RowOf(text))] = Rule::kPrefix;
  }
  rules[kOpenRow] = Rule::kOpen;
  rules[kCloseRow] = Rule::kClose;
  rules[kMinusRow] = Rule::kMinus;
  rules[kCommaRow] = Rule::kComma;
  return rules;
}();

int PrecedenceOf(TextPiece op) {
  return OperatorRowAt(op.Row()).OpPrecedence;
}

class Conversion {
 public:
  // `items` has room for an item for every token.
  Conversion(TextPiece* items, RpnState& state, TextBuffer& OutputText, OutputDrain* drain)
      : items_(items),
        stack_(state.OperatorStack),
        state_(state),
        output_(OutputText),
        drain_(drain) {}

  void Operand(TextPiece T) {
    items_[count_++] = T;
    afterOperand_ = true;
  }

  void Operator(TextPiece T) {
    // A minus after an operand or after ")" takes two operands; any other minus is unary.
    const bool afterOperand = afterOperand_;
    afterOperand_ = T.Row() == kCloseRow;
    switch (kRuleOfRow[static_cast<std::size_t>(T.Row())]) {
      case Rule::kOpen:
      case Rule::kPrefix:
        PushOperator(T);
        return;
      case Rule::kClose:
        while (!stack_.empty() && stack_.back().Row != kOpenRow)
          MoveTopToItems();
        if (stack_.empty()) {
          NoteUnmatched(T);
        } else {
          stack_.pop_back();  // the "("
        }
        return;
      case Rule::kMinus:
        if (!afterOperand) {
          PushOperator(TextPiece::Operator(kUnaryMinusRow, T.Place()));
          return;
        }
        break;
      default:
        break;
    }
    // The general rule: pop while the top binds at least as tightly, then push; a ","
    // is dropped.
    while (TopPrecedence() >= PrecedenceOf(T))
      MoveTopToItems();
    if (T.Row() != kCommaRow) PushOperator(T);
  }

  int Unmatched() const { return unmatched_; }
  std::size_t Count() const { return count_; }

 private:
  // The top entry of the stack, which is not empty, becomes the next item.
  void MoveTopToItems() {
    const StackedOperator top = stack_.back();
    items_[count_++] = TextPiece::Operator(top.Row, top.Place);
    stack_.pop_back();
  }
  void PushOperator(TextPiece T) {
    stack_.push_back({T.Place(), static_cast<std::uint8_t>(T.Row())});
  }
  // A ")" met an empty stack: the error line, and its place noted for the message.
  void NoteUnmatched(TextPiece T) {
    output_ += kRpnErrorLine;
    if (drain_ != nullptr && output_.size() >= kDrainBytes) {
      drain_->Take(output_);
      output_.clear();
    }
    state_.RpnFailed = true;
    state_.UnmatchedPlaces.push_back(T.Place());
    ++unmatched_;
  }
  int TopPrecedence() const {
    return stack_.empty() ? -1 : OperatorRowAt(stack_.back().Row).OpPrecedence;
  }

  TextPiece* const items_;
  std::size_t count_ = 0;  // the RpnCount
  std::vector<StackedOperator>& stack_;
  RpnState& state_;
  TextBuffer& output_;
  OutputDrain* const drain_;
  bool afterOperand_ = false;  // the token before was an operand or ")"
  int unmatched_ = 0;
};

}  // namespace

int ConvertToRpn(const TextList& Tokens, TextList& RpnItems, RpnState& state,
                 TextBuffer& OutputText, OutputDrain* drain) {
  // When RpnItems is Tokens, the items are written over the tokens: each item is a token
  // already read, so that they never overtake the token being converted.
  const std::span<const TextPiece> tokens = Tokens.Pieces();
  RpnItems.Entries.resize(tokens.size());
  RpnItems.Line = Tokens.Line;
  state.OperatorStack.clear();
  state.RpnFailed = false;
  state.UnmatchedPlaces.clear();
  Conversion conversion(RpnItems.Entries.data(), state, OutputText, drain);
  // Copies of the tokens: renaming a minus never changes a token.
  for (const TextPiece T : tokens) {
    if (T.IsOperator()) {
      conversion.Operator(T);
    } else {
      conversion.Operand(T);
    }
  }
  RpnItems.Entries.resize(conversion.Count());
  // No final emptying: the ":" of the line has already flushed the stack and stays on it.
  return conversion.Unmatched();
}

}  // namespace exprasm
