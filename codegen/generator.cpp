// The generation driver: walks the reverse Polish items once, keeps operands on
// OperandStack until an operator consumes them, saves the accumulator when an operand
// arrives that the next operator will not combine with it, and dispatches operators.
#include "codegen/generator.hpp"

#include "codegen/operand_stack.hpp"
#include "codegen/power_routines.hpp"
#include "codegen/templates.hpp"

namespace exprasm {

namespace {

// An operand arrives while the accumulator holds the last result and the next item
// will not combine the two: push the accumulator and leave a StackedMarker in place
// of the entry that stood for it.
void SaveAccumulator(GeneratorContext& ctx) {
  GeneratorState& state = ctx.State;
  EmitLine(ctx, "! PUSH  ", Typed(ctx.Types.StackRegA, state.AccType));
  PopOperand(state);
  PushOperand(state, Typed(ctx.Types.PushPattern, state.AccType));
  state.AccBusy = false;
}

// The lines of a typical expression fit several times over.
constexpr std::size_t kGatheredBytes = 2048;

// Points the context at the storage for as long as the walk lasts.
class GatheringLines {
 public:
  GatheringLines(GeneratorContext& ctx, GatheredText& gathered) : ctx_(ctx) {
    ctx_.Gathered = &gathered;
  }
  ~GatheringLines() { ctx_.Gathered = nullptr; }
  GatheringLines(const GatheringLines&) = delete;
  GatheringLines& operator=(const GatheringLines&) = delete;

 private:
  GeneratorContext& ctx_;
};

// Inlined into the walk: out of line, its call cost 54 instructions a line (callgrind,
// 20 000 generated batch lines).
[[gnu::always_inline]] inline void Dispatch(GeneratorContext& ctx, const OperatorCode& item) {
  if (const DispatchRow* row = item.Dispatch) {
    // Tests in the order of how often the templates run in generated lines (binary five
    // times as often as each of the others), not a switch: its jump through a
    // table missed more often than these branches do. 200 000 generated lines compiled in
    // one process take 467 against 482 ns a line (fastest of 15 runs, three rounds).
    const Template kind = row->Kind;
    if (kind == Template::kBinary) {
      EmitBinaryOp(ctx, row->Argument);
    } else if (kind == Template::kUnary) {
      EmitUnaryOp(ctx, row->Argument);
    } else if (kind == Template::kCompare) {
      EmitCompareOp(ctx, row->Argument);
    } else if (kind == Template::kPower) {
      EmitPowerOp(ctx);
    } else {
      EmitAbsOp(ctx);
    }
  }
  // Also for operators without a template (the other functions, punctuation, "99").
  if (ctx.RpnFailed) ctx.ExprError = true;
}

}  // namespace

void DrainOutput(GeneratorContext& ctx) {
  ctx.Drain->Take(ctx.OutputText);
  ctx.OutputText.clear();
}

void DispatchOperator(GeneratorContext& ctx, const OperatorCode& item) {
  Dispatch(ctx, item);
}

void GenerateCode(GeneratorContext& ctx, std::string_view ExprText,
                  std::span<const TextPiece> RpnItems) {
  GenerateCodeFromPadded(ctx, PadLine(ExprText, ctx.State.PaddedExprText), ExprText.size(),
                         RpnItems);
}

void GenerateCodeFromPadded(GeneratorContext& ctx, std::string_view padded,
                            std::size_t ExprTextSize, std::span<const TextPiece> RpnItems) {
  GeneratorState& state = ctx.State;
  const std::span<const OperatorCode> codes = ctx.Codes.ByRow;
  // The expression's lines are gathered here and appended to OutputText once: one append
  // of a line was a library call with a copy that branches on the line's length.
  // callgrind over 20 000 generated batch lines counts 5 645 instructions and 54.5
  // mispredicted branches per line gathered, 5 755 and 64.7 appended line by line; 500 000
  // lines with -j 1 take 438 against 482 ms (fastest of nine interleaved runs).
  char gatheredBytes[kGatheredBytes];
  GatheredText gathered{gatheredBytes, 0, sizeof gatheredBytes};
  const GatheringLines gathering(ctx, gathered);
  state.AccBusy = false;
  state.PendingOperand = false;
  state.OperandStack.Clear();
  state.PowerType = 0;
  // The items are offsets into ExprText, which `padded` begins with.
  const std::string_view ExprText = padded.substr(0, ExprTextSize);

  const std::size_t count = RpnItems.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TextPiece item = RpnItems[i];
    if (item.IsOperator()) {
      Dispatch(ctx, codes[static_cast<std::size_t>(item.Row())]);
      continue;
    }
    if (state.AccBusy) {
      // After the last item the next one is the empty text, whose arity is not 2.
      const int nextRow = i + 1 < count ? RpnItems[i + 1].Row() : ctx.Codes.EmptyTextRow;
      if (codes[static_cast<std::size_t>(nextRow)].OpArity != 2) {
        SaveAccumulator(ctx);
      } else {
        // The next two-operand operator takes the accumulator as its left operand.
        state.PendingOperand = true;
      }
    }
    PushOperand(state, item.OperandText(ExprText));
  }
  if (state.PowerType != 0) AppendPowerRoutine(ctx, state.PowerType);
  FlushGathered(ctx);
}

}  // namespace exprasm
