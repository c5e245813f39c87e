// Fuzzes the one-line compiler with any bytes. Beyond not crashing or hanging, a compile
// must depend on nothing but the line and the ABS count: two fresh states give the same
// results, and so does a state reused after another line once its ABS count is the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shell/compile_expression.hpp"

namespace {

using exprasm::CompilerState;

bool SameList(const exprasm::TextList& a, const exprasm::TextList& b) {
  if (a.Count() != b.Count()) return false;
  for (int i = 1; i <= a.Count(); ++i) {
    if (a.At(i) != b.At(i)) return false;
  }
  return true;
}

// Everything a compile hands on: the texts and lists the shell shows and writes, the
// flags, the messages and the ABS count it leaves for the next line.
bool SameResult(const CompilerState& a, const CompilerState& b) {
  return a.ExprText == b.ExprText && SameList(a.Tokens, b.Tokens) &&
         SameList(a.RpnItems, b.RpnItems) && a.OutputText.View() == b.OutputText.View() &&
         a.ExprError == b.ExprError && a.ScreenMessages == b.ScreenMessages &&
         a.Rpn.RpnFailed == b.Rpn.RpnFailed &&
         a.Generator.AbsLabelCount == b.Generator.AbsLabelCount;
}

}  // namespace

// The input is an earlier line, a LF, and the line under test; without a LF the whole
// input is the line and the earlier line is empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string_view earlier = split == std::string_view::npos ? "" : input.substr(0, split);
  const std::string_view line = split == std::string_view::npos ? input : input.substr(split + 1);

  CompilerState first;
  exprasm::CompileExpression(line, first);
  CompilerState second;
  exprasm::CompileExpression(line, second);
  if (!SameResult(first, second)) std::abort();

  // A state that compiled the earlier line keeps its storage and its ABS count; with the
  // count set back to a fresh state's, the line must give the same bytes again.
  CompilerState reused;
  exprasm::CompileExpression(earlier, reused);
  exprasm::CompileExpression(line, reused);
  reused.Generator.AbsLabelCount = 0;
  exprasm::CompileExpression(line, reused);
  if (!SameResult(first, reused)) std::abort();
  return 0;
}
