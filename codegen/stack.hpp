// The stack type of the generator's OperandStack. Its entries are small values (views), so
// clearing it keeps the storage and a compile allocates nothing once an earlier one grew
// it. The conversion's OperatorStack is worked through pointers of its own instead (see
// RpnConverter).
#pragma once

#include <cstddef>
#include <vector>

namespace exprasm {

template <typename Entry>
struct Stack {
  std::vector<Entry> Entries;  // Entries[0] is the bottom

  void Push(Entry entry) { Entries.push_back(entry); }
  // Removes the top entry and gives it; the stack must not be empty.
  Entry Pop() {
    const Entry top = Entries.back();
    Entries.pop_back();
    return top;
  }
  // The entry `depth` below the top (0: the top); it must be on the stack.
  const Entry& Peek(int depth = 0) const {
    return Entries[Entries.size() - 1 - static_cast<std::size_t>(depth)];
  }
  int Count() const { return static_cast<int>(Entries.size()); }
  bool Empty() const { return Entries.empty(); }
  void Clear() { Entries.clear(); }
};

}  // namespace exprasm
