// Batch mode compiles line after line through the same lists: once they have grown,
// tokenizing and converting a line must not allocate. Every allocation of this test
// program is counted to check that.
#include <gtest/gtest.h>

#include <string>

#include "frontend/reverse_polish.hpp"
#include "frontend/tokenizer.hpp"
#include "tests/support/allocation_counter.hpp"

namespace exprasm {
namespace {

TEST(SteadyStateTest, RepeatedCompilesAllocateNothing) {
  TextList Tokens;
  TextList RpnItems;
  RpnState state;
  TextBuffer OutputText;
  OutputText.reserve(256);
  PaddedLine lines[4];
  lines[0].Assign("FIRST_LONG_VARIABLE_NAME% + SECOND_LONG_VARIABLE_NAME% * (NOT - C% ^ 2) >= 99:");
  lines[1].Assign("A%+B%*3:");
  lines[2].Assign("SIN(A%)+COS(B%)) - LOG10(ANOTHER_LONG_VARIABLE_NAME&):");
  lines[3].Assign("MAX(A%,B%):");
  // The first pass lets the lists grow to their working size.
  for (const PaddedLine& line : lines) {
    Tokenize(line.View(), Tokens);
    ConvertToRpn(Tokens, RpnItems, state, OutputText);
  }
  for (const PaddedLine& line : lines) {
    OutputText.clear();
    const long before = testing::AllocationCount();
    Tokenize(line.View(), Tokens);
    ConvertToRpn(Tokens, RpnItems, state, OutputText);
    EXPECT_EQ(testing::AllocationCount() - before, 0) << "ExprText \"" << line.Text() << "\"";
  }
  // The counter does see allocations, so the check above can fail.
  const long before = testing::AllocationCount();
  TextList fresh;
  Tokenize(lines[0].View(), fresh);
  EXPECT_GT(testing::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace exprasm
