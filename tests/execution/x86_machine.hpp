// An x86 processor in real mode (Unicorn) that runs assembled code once per call, each time
// on a fresh processor with random registers and random bytes in memory, since code pasted
// inline inherits both.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "tests/execution/assembled_code.hpp"

namespace exprasm::testing {

// The variables' values by name (type character included); each is written into its cell
// in the cell's width.
using Variables = std::map<std::string, std::uint32_t, std::less<>>;

struct MachineRun {
  bool ReachedEnd = false;  // ran off the last byte of the code, which is where it ends
  std::optional<std::uint32_t> Interrupt;  // the exception it raised: 0 is a divide error
  std::string Error;                       // the emulator's own complaint, if any
  std::uint32_t Eax = 0;
  std::uint32_t EspBefore = 0;
  std::uint32_t EspAfter = 0;
  bool DataKept = true;  // the data segment, cells and the bytes around them, unchanged
};

// Runs the code from its first byte until it runs off its last one, an exception, or far
// more instructions than any test expression takes.
MachineRun RunCode(const AssembledCode& code, const Variables& values, std::mt19937_64& random);

}  // namespace exprasm::testing
