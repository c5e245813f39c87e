// Batch mode compiles line after line through the same CompilerState: once its storage
// has grown, compiling a line must not allocate. Every allocation of this test program
// is counted to check that.
#include <gtest/gtest.h>

#include <string>

#include "shell/compile_expression.hpp"
#include "tests/support/allocation_counter.hpp"

namespace exprasm {
namespace {

TEST(SteadyState, RepeatedCompilesAllocateNothing) {
  CompilerState state;
  // Names longer than a string's inline storage, every template, saved values, the
  // power routine, ABS labels, messages in the text and an unmatched ")".
  const std::string lines[] = {
      "first_long_variable_name% + second_long_variable_name% * (third_long_name% - 3%)",
      "abs(a_long_variable_name&) - abs(another_long_variable_name&) ^ 2&",
      "not (long_name_number_one? <> long_name_number_two?) and -long_name_number_three?",
      "(a% + b%) = (c% + d%) or x% > y%)",
      "long_untyped_variable_name / another_untyped_variable + abs(z$) ^ y$",
      "a% + b%",
  };
  for (const std::string& line : lines)
    CompileExpression(line, state);
  for (const std::string& line : lines) {
    const long before = testing::AllocationCount();
    CompileExpression(line, state);
    EXPECT_EQ(testing::AllocationCount() - before, 0) << line;
    EXPECT_TRUE(state.ScreenMessages.empty()) << line;
  }
  // The counter does see allocations, so the checks here can fail.
  const long before = testing::AllocationCount();
  CompilerState fresh;
  CompileExpression(lines[0], fresh);
  EXPECT_GT(testing::AllocationCount() - before, 0);
}

// The messages are fixed texts and the operand entries views, so a line with messages in
// the text and on the screen, saved values and markers of every kind allocates nothing
// either, however often its messages come.
TEST(SteadyState, MessagesAndMarkersAllocateNothing) {
  CompilerState state;
  const std::string lines[] = {
      "a% + b& - c? * d$",
      "(a% + b&)) - c + d",
      "x ^ y < z + abs(w$) - -v$ + (p$ ^ q$)",
      "some_untyped_name_longer_than_inline_storage + another_one_of_those",
  };
  for (const std::string& line : lines)
    CompileExpression(line, state);
  int shown = 0;
  for (const std::string& line : lines) {
    const long before = testing::AllocationCount();
    CompileExpression(line, state);
    EXPECT_EQ(testing::AllocationCount() - before, 0) << line;
    EXPECT_TRUE(HasMessages(state)) << line;
    shown += static_cast<int>(state.ScreenMessages.size());
  }
  EXPECT_GT(shown, 0) << "some mismatch goes to the screen";
}

// Tokens and items are pieces of ExprText, not copies: an operand's text lies inside it.
TEST(SteadyState, TokensAndItemsAreViewsIntoTheLine) {
  CompilerState state;
  CompileExpression("long_operand_name% * -other_operand_name%", state);
  const std::string_view line = state.ExprText;
  const auto inLine = [line](std::string_view text) {
    return text.data() >= line.data() && text.data() + text.size() <= line.data() + line.size();
  };
  ASSERT_EQ(state.Tokens.Count(), 5);
  EXPECT_TRUE(inLine(state.Tokens.At(1)));
  EXPECT_TRUE(inLine(state.Tokens.At(4)));
  ASSERT_EQ(state.RpnItems.Count(), 4);
  EXPECT_TRUE(inLine(state.RpnItems.At(1)));
  EXPECT_TRUE(inLine(state.RpnItems.At(2)));
  EXPECT_EQ(state.RpnItems.At(3), "-%") << "the renamed minus reads as its row";
  EXPECT_EQ(sizeof(TextPiece), 8u) << "a token or item costs eight bytes";
}

}  // namespace
}  // namespace exprasm
