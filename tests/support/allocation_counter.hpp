// Counts every allocation of the test program that links allocation_counter.cpp, so a test
// can show that a piece of code allocates nothing once its storage has grown.
#pragma once

namespace exprasm::testing {

// The number of calls of the global operator new so far.
long AllocationCount();

}  // namespace exprasm::testing
