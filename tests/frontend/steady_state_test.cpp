// Batch mode compiles line after line through the same lists: once they have grown,
// tokenizing and converting a line must not allocate. Every allocation of this test
// program is counted to check that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "frontend/reverse_polish.hpp"
#include "frontend/tokenizer.hpp"

namespace {
long allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace exprasm {
namespace {

TEST(SteadyStateTest, RepeatedCompilesAllocateNothing) {
  OperatorTable table;
  LoadOperatorTable(table);
  TextList Tokens;
  TextList RpnItems;
  RpnState state;
  std::string OutputText;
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
    ConvertToRpn(table, Tokens, RpnItems, state, OutputText);
  }
  for (const std::string& line : lines) {
    OutputText.clear();
    const long before = allocationCount;
    Tokenize(line, Tokens);
    ConvertToRpn(table, Tokens, RpnItems, state, OutputText);
    EXPECT_EQ(allocationCount - before, 0) << "ExprText \"" << line << "\"";
  }
  // The counter does see allocations, so the check above can fail.
  const long before = allocationCount;
  TextList fresh;
  Tokenize(lines[0], fresh);
  EXPECT_GT(allocationCount - before, 0);
}

}  // namespace
}  // namespace exprasm
