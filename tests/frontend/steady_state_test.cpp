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
  const std::string lines[] = {
      "FIRST_LONG_VARIABLE_NAME% + SECOND_LONG_VARIABLE_NAME% * (NOT - C% ^ 2) >= 99:",
      "A%+B%*3:",
      "SIN(A%)+COS(B%)) - LOG10(ANOTHER_LONG_VARIABLE_NAME&):",
      "MAX(A%,B%):",
  };
  // The first pass lets the lists grow to their working size.
  for (const std::string& line : lines) {
    Tokenize(line, Tokens);
    ConvertToRpn(Tokens, RpnItems, state, OutputText);
  }
  for (const std::string& line : lines) {
    OutputText.clear();
    const long before = testing::AllocationCount();
    Tokenize(line, Tokens);
    ConvertToRpn(Tokens, RpnItems, state, OutputText);
    EXPECT_EQ(testing::AllocationCount() - before, 0) << "ExprText \"" << line << "\"";
  }
  // The counter does see allocations, so the check above can fail.
  const long before = testing::AllocationCount();
  TextList fresh;
  Tokenize(lines[0], fresh);
  EXPECT_GT(testing::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace exprasm
