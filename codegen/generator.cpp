// The generation driver: walks the reverse Polish items once, keeps operands on
// OperandStack until an operator consumes them, saves the accumulator when an operand
// arrives that the next operator will not combine with it, and dispatches operators.
#include "codegen/generator.hpp"

#include <array>
#include <iterator>

#include "codegen/generator_context.hpp"
#include "codegen/power_routines.hpp"
#include "codegen/templates.hpp"
#include "frontend/text_index.hpp"
#include "frontend/upper_case.hpp"

namespace exprasm {

namespace {

enum class Template { kBinary, kUnary, kPower, kCompare, kAbs };

struct DispatchRow {
  std::string_view Item;
  Template Kind;
  std::string_view Argument;  // the mnemonic part of the template's main line
};

// Searched in this order; the first equal row wins. The arguments are six characters
// for the arithmetic, logic and unary operators and seven for the comparisons.
// clang-format off
constexpr DispatchRow kDispatchTable[] = {
    {"+",   Template::kBinary,  "! ADD "},
    {"-",   Template::kBinary,  "! SUB "},
    {"*",   Template::kBinary,  "! IMUL"},
    {"\\",  Template::kBinary,  "! IDIV"},
    {"/",   Template::kBinary,  "! IDIV"},
    {"-%",  Template::kUnary,   "! NEG "},
    {"^",   Template::kPower,   ""},
    {"AND", Template::kBinary,  "! AND "},
    {"OR",  Template::kBinary,  "! OR  "},
    {"XOR", Template::kBinary,  "! XOR "},
    {"NOT", Template::kUnary,   "! NOT "},
    {">",   Template::kCompare, "! SETG "},
    {"<",   Template::kCompare, "! SETL "},
    {"=",   Template::kCompare, "! SETE "},
    {"<>",  Template::kCompare, "! SETNE"},
    {"ABS", Template::kAbs,     ""},
};
// clang-format on

constexpr std::size_t kDispatchRows = std::size(kDispatchTable);

constexpr std::array<std::string_view, kDispatchRows> kDispatchItems = [] {
  std::array<std::string_view, kDispatchRows> items{};
  for (std::size_t i = 0; i < kDispatchRows; ++i)
    items[i] = kDispatchTable[i].Item;
  return items;
}();

// The items are distinct, so the one equal row is the first.
constexpr TextIndex<kDispatchRows> kDispatchIndex(kDispatchItems);

// An operand arrives while the accumulator holds the last result and the next item
// will not combine the two: push the accumulator and leave a StackedMarker in place
// of the entry that stood for it.
void SaveAccumulator(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;
  EmitLine(ctx, "! PUSH  ", Typed(ctx.Types.StackRegA, state.AccType));
  PopOperand(state);
  PushOperand(state, Typed(ctx.Types.PushPattern, state.AccType));
  state.AccBusy = 0;
}

}  // namespace

void PushOperand(GeneratorState& state, std::string_view text) {
  std::vector<std::string>& stack = state.OperandStack;
  if (static_cast<std::size_t>(state.OperandCount) < stack.size()) {
    // `text` never is this entry: popped entries are read before the next push.
    std::string& entry = stack[static_cast<std::size_t>(state.OperandCount)];
    StoreText(entry, text);
  } else {
    stack.emplace_back(text);
  }
  ++state.OperandCount;
}

const std::string& PopOperand(GeneratorState& state) {
  static const std::string kEmpty;
  if (state.OperandCount <= 0) return kEmpty;
  --state.OperandCount;
  // Entries at or above OperandCount are never read again before they are
  // overwritten, so leaving the text in place is as good as emptying it.
  std::string& entry = state.OperandStack[state.OperandCount];
  for (char& c : entry)
    c = UpperCaseByte(c);
  return entry;
}

int EntryType(const GeneratorState& state, int depth) {
  const int index = state.OperandCount - 1 - depth;
  if (index < 0) return kUntyped;
  return TypeIndexOf(state.OperandStack[index]);
}

void PushAccMarker(GeneratorContext& ctx, int t) {
  GeneratorState& state = ctx.State;
  const std::string& regA = Typed(ctx.Types.RegA, t);
  // Joined in a small buffer first, so that the entry is written once.
  char marker[16];
  std::size_t length = 0;
  marker[length++] = '^';
  if (regA.size() + state.AccTypeChar.size() < sizeof marker - 1) {
    for (char c : regA)
      marker[length++] = c;
    for (char c : state.AccTypeChar)
      marker[length++] = c;
    PushOperand(state, std::string_view(marker, length));
    return;
  }
  PushOperand(state, "^");
  std::string& entry = state.OperandStack[static_cast<std::size_t>(state.OperandCount - 1)];
  entry.append(regA);
  entry.append(state.AccTypeChar);
}

void MarkAccumulatorLoaded(GeneratorState& state, std::string_view right) {
  state.AccBusy = 1;
  if (right.empty()) {
    state.AccTypeChar.clear();
  } else {
    state.AccTypeChar.assign(1, right.back());
  }
  state.AccType = TypeIndexOf(state.AccTypeChar);
}

void DispatchOperator(GeneratorContext& ctx, std::string_view item) {
  if (const int position = kDispatchIndex.Find(item); position != 0) {
    const DispatchRow& row = kDispatchTable[static_cast<std::size_t>(position - 1)];
    switch (row.Kind) {
      case Template::kBinary:
        EmitBinaryOp(ctx, row.Argument);
        break;
      case Template::kUnary:
        EmitUnaryOp(ctx, row.Argument);
        break;
      case Template::kPower:
        EmitPowerOp(ctx);
        break;
      case Template::kCompare:
        EmitCompareOp(ctx, row.Argument);
        break;
      case Template::kAbs:
        EmitAbsOp(ctx);
        break;
    }
  }
  // Also for operators without a template (the other functions, punctuation, "99").
  if (ctx.RpnFailed) ctx.ExprError = true;
}

void GenerateCode(const OperatorTable& operators, const TypedTables& tables,
                  const TextList& RpnItems, bool RpnFailed, GeneratorState& state,
                  std::string& OutputText, bool& ExprError,
                  std::vector<std::string_view>& ScreenMessages,
                  std::vector<std::string_view>& Messages) {
  GeneratorContext ctx{operators,      tables,   state,     OutputText,
                       ScreenMessages, Messages, RpnFailed, ExprError};
  state.AccBusy = 0;
  state.PendingOperand = 0;
  state.OperandCount = 0;
  state.PowerType = 0;

  const int count = RpnItems.Count;
  // The row of item i in the operator table, when the previous step looked it up already.
  int knownRow = -1;
  for (int i = 1; i <= count; ++i) {
    const std::string& item = RpnItems.At(i);
    const int row = knownRow >= 0 ? knownRow : FindOperator(operators, item);
    knownRow = -1;
    if (row != 0) {
      DispatchOperator(ctx, item);
      continue;
    }
    if (state.AccBusy == 1) {
      // After the last item the next one is the empty text, whose arity is not 2.
      knownRow = FindOperator(operators, RpnItems.At(i + 1));
      const int nextArity =
          knownRow == 0 ? 0 : operators.OpArity[static_cast<std::size_t>(knownRow)];
      if (nextArity != 2) {
        SaveAccumulator(ctx);
      } else {
        // The next two-operand operator takes the accumulator as its left operand.
        state.PendingOperand = 1;
      }
    }
    PushOperand(state, item);
  }
  AppendPowerRoutine(ctx, state.PowerType);
}

}  // namespace exprasm
