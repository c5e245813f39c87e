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
  CompilerTables tables;
  LoadCompilerTables(tables);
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
    CompileExpression(tables, line, state);
  for (const std::string& line : lines) {
    const long before = testing::AllocationCount();
    CompileExpression(tables, line, state);
    EXPECT_EQ(testing::AllocationCount() - before, 0) << line;
    EXPECT_TRUE(state.ScreenMessages.empty()) << line;
  }
  // The counter does see allocations, so the check above can fail.
  const long before = testing::AllocationCount();
  CompilerState fresh;
  CompileExpression(tables, lines[0], fresh);
  EXPECT_GT(testing::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace exprasm
