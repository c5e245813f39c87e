// The conversion into reverse Polish order as a step per token: a precedence conversion
// with a stack of pending operators, plus fixed rules for parentheses, ",", the unary minus
// and the prefix operators. The ":" that ends every line flushes the stack.
//
// ConvertToRpn feeds it a token list; the tokenizer can feed it every token as the token is
// cut, so that a line is walked once: the tokenizer knows there whether a token is an
// operand, and the conversion need not ask again. callgrind over 20 000 generated batch
// lines counts 5 755 instructions and 64.7 mispredicted branches per line walked once,
// against 5 836 and 67.8 with a walk for each; the tokenizer and the conversion took 21.2 %
// of perf's samples of 500 000 lines with -j 1, against 26.3 %.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/text_piece.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/reverse_polish.hpp"
#include "frontend/text_list.hpp"

namespace exprasm {

namespace rpn_detail {

// The rows the conversion's fixed rules name.
inline constexpr int kOpenRow = BuiltInRowOf("(");
inline constexpr int kCloseRow = BuiltInRowOf(")");
inline constexpr int kMinusRow = BuiltInRowOf("-");
inline constexpr int kUnaryMinusRow = BuiltInRowOf("-%");
inline constexpr int kCommaRow = BuiltInRowOf(",");
static_assert(kOpenRow != 0 && kCloseRow != 0 && kMinusRow != 0 && kUnaryMinusRow != 0 &&
                  kCommaRow != 0,
              "the fixed rules name rows of the operator table");

// Operators that wait on the stack for their operand instead of popping anything first.
inline constexpr std::string_view kPrefixOperators[] = {
    "NOT", "SIN", "COS", "TAN", "SQR", "EXP2", "EXP10", "LOG", "LOG2", "LOG10", "ABS", "-%",
};

constexpr bool EveryPrefixOperatorIsARow() {
  for (std::string_view text : kPrefixOperators) {
    if (BuiltInRowOf(text) == 0) return false;
  }
  return true;
}
static_assert(EveryPrefixOperatorIsARow(), "the prefix list names rows of the operator table");

// What the conversion does with an operator of a row.
enum class Rule : std::uint8_t { kPop, kOpen, kClose, kMinus, kPrefix, kComma };

// The rule of every row and its precedence, side by side: both are read for every operator,
// and for every operator on the stack that it is compared with. The rows are the built-in
// ones, the only rows an operator token can carry.
struct RowRule {
  Rule Kind = Rule::kPop;
  std::int16_t Precedence = 0;
};
inline constexpr auto kRowRules = [] {
  std::array<RowRule, kOperatorRowCount + 1> rules{};
  for (int row = 1; row <= kOperatorRowCount; ++row)
    rules[static_cast<std::size_t>(row)].Precedence = kOperatorRows[row - 1].OpPrecedence;
  for (std::string_view text : kPrefixOperators)
    rules[static_cast<std::size_t>(BuiltInRowOf(text))].Kind = Rule::kPrefix;
  rules[kOpenRow].Kind = Rule::kOpen;
  rules[kCloseRow].Kind = Rule::kClose;
  rules[kMinusRow].Kind = Rule::kMinus;
  rules[kCommaRow].Kind = Rule::kComma;
  return rules;
}();

}  // namespace rpn_detail

// Clears `RpnItems` and the state on construction; every token of the line is then given to
// Operand or Operator, in order. `RpnItems` shares the tokens' line, which the caller sets
// first; the items are its entries once the converter is gone. `ItemWriter` is one of the
// writers of text_list.hpp, chosen by the length of the line.
template <typename ItemWriter>
class RpnConverter {
 public:
  // No more tokens than `mostTokens` come: a token gives at most one item, the operands are
  // distinct pieces of the line, and no operator's text is longer than the longest row's.
  // The items' texts are read from `padded`, the line as PadLine gives it.
  RpnConverter(TextList& RpnItems, RpnState& state, std::string& OutputText, std::size_t mostTokens,
               std::string_view padded)
      : items_(RpnItems, mostTokens,
               RpnItems.Line.size() + mostTokens * text_list_detail::kLongestOperator, padded),
        state_(state),
        output_(OutputText) {
    // The room kept from earlier lines is most often enough; Push grows it.
    std::vector<TextPiece>& room = state_.OperatorStack.Room;
    if (room.size() < kFirstRoom) room.resize(kFirstRoom);
    bottom_ = room.data();
    top_ = bottom_;
    end_ = bottom_ + room.size();
    state_.RpnFailed = false;
  }
  ~RpnConverter() { state_.OperatorStack.Size = static_cast<std::size_t>(top_ - bottom_); }
  RpnConverter(const RpnConverter&) = delete;
  RpnConverter& operator=(const RpnConverter&) = delete;

  void Operand(TextPiece T) {
    items_.Add(T);
    afterOperand_ = true;
  }
  // Operand, for a writer that can take the operand's bytes as another writer read them.
  template <typename Copy>
  void OperandCopied(TextPiece T, const Copy& copy, std::size_t length) {
    items_.AddCopied(T, copy, length);
    afterOperand_ = true;
  }

  // Always inlined: called out of line since the items' texts are written here, it took the
  // piece in memory and read its half back, which stalled; that load had a fifth of the
  // function's samples in perf, and 500 000 generated lines with -j 1 took 346 against 306 ms
  // of processor time (fastest of seven interleaved runs).
  [[gnu::always_inline]] void Operator(TextPiece T) {
    using namespace rpn_detail;
    // T and every entry of the stack are operators, whose start is their row: Row() would
    // test that again (callgrind: 42 instructions a line).
    const int row = static_cast<int>(T.Start());
    const RowRule rule = kRowRules[static_cast<std::size_t>(row)];
    // A minus after an operand or after ")" takes two operands; any other minus is unary.
    const bool afterOperand = afterOperand_;
    afterOperand_ = row == kCloseRow;
    if (rule.Kind == Rule::kOpen || rule.Kind == Rule::kPrefix) {
      Push(T);
      return;
    }
    if (rule.Kind == Rule::kClose) {
      while (top_ != bottom_ && top_[-1].Start() != kOpenRow)
        items_.Add(*--top_);
      // Drops the "(", or reports that there was none.
      if (top_ == bottom_) {
        output_ += kRpnErrorLine;
        state_.RpnFailed = true;
      } else {
        --top_;
      }
      return;
    }
    if (rule.Kind == Rule::kMinus && !afterOperand) {
      Push(TextPiece::Operator(kUnaryMinusRow));
      return;
    }
    while (top_ != bottom_ &&
           kRowRules[static_cast<std::size_t>(top_[-1].Start())].Precedence >= rule.Precedence) {
      items_.Add(*--top_);
    }
    if (rule.Kind != Rule::kComma) Push(T);
  }

 private:
  static constexpr std::size_t kFirstRoom = 64;

  // The stack is worked through pointers of the converter, which the compiler keeps in
  // registers while the tokens of a line are cut and converted; a std::vector in the
  // state was read and written back around every store of the items' texts, which may
  // alias it. callgrind over 20 000 generated batch lines counts 3 744 instructions a line
  // against 3 872; 100 000 lines with -j 1 take 58.8 against 60.6 ms of processor time
  // (10th percentile of 60 interleaved runs; fastest 56.3 against 57.5).
  void Push(TextPiece T) {
    if (top_ == end_) [[unlikely]]
      Grow();
    *top_++ = T;
  }
  [[gnu::noinline]] void Grow() {
    std::vector<TextPiece>& room = state_.OperatorStack.Room;
    const std::size_t size = static_cast<std::size_t>(top_ - bottom_);
    room.resize(2 * room.size());
    bottom_ = room.data();
    top_ = bottom_ + size;
    end_ = bottom_ + room.size();
  }

  ItemWriter items_;
  RpnState& state_;
  std::string& output_;
  bool afterOperand_ = false;  // the token before was an operand or ")"
  TextPiece* bottom_;
  TextPiece* top_;
  TextPiece* end_;
};

}  // namespace exprasm
