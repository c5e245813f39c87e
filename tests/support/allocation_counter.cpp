// Replaces the global operator new and delete of the test program with counting forms.
#include "tests/support/allocation_counter.hpp"

#include <cstdlib>
#include <new>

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

namespace exprasm::testing {

long AllocationCount() {
  return allocationCount;
}

}  // namespace exprasm::testing
