// The real-mode machine: code, data and stack each in a 64 KiB segment of their own.
#include "tests/execution/x86_machine.hpp"

#include <unicorn/unicorn.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace exprasm::testing {

namespace {

constexpr std::uint16_t kDataSegment = 0x2000;
constexpr std::uint16_t kStackSegment = 0x3000;
constexpr std::uint64_t kSegmentBytes = 0x10000;
constexpr std::uint64_t kMemoryBytes = 0x40000;
constexpr std::uint64_t kCodeBase = std::uint64_t{kCodeSegment} << 4;
constexpr std::uint64_t kDataBase = std::uint64_t{kDataSegment} << 4;
constexpr std::uint64_t kStackBase = std::uint64_t{kStackSegment} << 4;
// Far more than any expression of the tests takes; a routine that loops on takes them all.
constexpr std::size_t kMostInstructions = 100000;
// The arithmetic flags and the direction flag; the trap flag stays clear.
constexpr std::uint32_t kRandomFlags = 0x0CD5;

void Check(uc_err err, const char* what) {
  if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
}

void WriteRegister(uc_engine* uc, int reg, std::uint32_t value) {
  Check(uc_reg_write(uc, reg, &value), "uc_reg_write");
}

std::uint32_t ReadRegister(uc_engine* uc, int reg) {
  std::uint32_t value = 0;
  Check(uc_reg_read(uc, reg, &value), "uc_reg_read");
  return value;
}

std::vector<std::uint8_t> RandomBytes(std::mt19937_64& random, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; i += 8) {
    const std::uint64_t word = random();
    for (std::size_t j = 0; j < 8 && i + j < size; ++j)
      bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  return bytes;
}

}  // namespace

MachineRun RunCode(const AssembledCode& code, const Variables& values, std::mt19937_64& random) {
  // A processor of its own for every run: one stopped at an exception is left with the
  // exception pending, and raises a double fault on the next run.
  uc_engine* engine = nullptr;
  Check(uc_open(UC_ARCH_X86, UC_MODE_16, &engine), "uc_open");
  const std::unique_ptr<uc_engine, decltype(&uc_close)> closing(engine, &uc_close);
  Check(uc_mem_map(engine, 0, kMemoryBytes, UC_PROT_ALL), "uc_mem_map");
  Check(uc_mem_write(engine, kCodeBase, code.Code.data(), code.Code.size()), "uc_mem_write");
  // Every exception stops the run; the divide error is the one a test expects.
  std::optional<std::uint32_t> interrupt;
  auto onInterrupt = +[](uc_engine* uc, std::uint32_t number, void* raised) {
    *static_cast<std::optional<std::uint32_t>*>(raised) = number;
    uc_emu_stop(uc);
  };
  uc_hook hook = 0;
  Check(uc_hook_add(engine, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(onInterrupt), &interrupt,
                    1, 0),
        "uc_hook_add");

  MachineRun run;
  std::vector<std::uint8_t> data = RandomBytes(random, kSegmentBytes);
  for (const Cell& cell : code.Cells) {
    std::uint32_t value = cell.Number;
    if (!cell.IsNumber) {
      const auto found = values.find(cell.Name);
      if (found == values.end()) throw std::runtime_error("no value for " + cell.Name);
      value = found->second;
    }
    for (int i = 0; i < cell.Width; ++i)
      data[cell.Offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  const std::vector<std::uint8_t> stack = RandomBytes(random, kSegmentBytes);
  Check(uc_mem_write(engine, kDataBase, data.data(), data.size()), "uc_mem_write");
  Check(uc_mem_write(engine, kStackBase, stack.data(), stack.size()), "uc_mem_write");

  for (int reg : {UC_X86_REG_EAX, UC_X86_REG_EBX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_ESI,
                  UC_X86_REG_EDI, UC_X86_REG_EBP})
    WriteRegister(engine, reg, static_cast<std::uint32_t>(random()));
  for (int reg : {UC_X86_REG_ES, UC_X86_REG_FS, UC_X86_REG_GS})
    WriteRegister(engine, reg, static_cast<std::uint16_t>(random()));
  WriteRegister(engine, UC_X86_REG_EFLAGS,
                0x2 | (static_cast<std::uint32_t>(random()) & kRandomFlags));
  WriteRegister(engine, UC_X86_REG_CS, kCodeSegment);
  WriteRegister(engine, UC_X86_REG_DS, kDataSegment);
  WriteRegister(engine, UC_X86_REG_SS, kStackSegment);
  // Anywhere in the upper half of the stack segment, on a word. The upper half of ESP is 0,
  // as 16-bit code keeps it: the long power routine addresses its frame through EBP.
  run.EspBefore = 0x8000 + (static_cast<std::uint32_t>(random()) & 0x7FFE);
  WriteRegister(engine, UC_X86_REG_ESP, run.EspBefore);

  const uc_err err =
      uc_emu_start(engine, kCodeBase, kCodeBase + code.Code.size(), 0, kMostInstructions);
  if (err != UC_ERR_OK) run.Error = uc_strerror(err);
  run.Interrupt = interrupt;
  run.ReachedEnd =
      !interrupt && err == UC_ERR_OK && ReadRegister(engine, UC_X86_REG_EIP) == code.Code.size();
  run.Eax = ReadRegister(engine, UC_X86_REG_EAX);
  run.EspAfter = ReadRegister(engine, UC_X86_REG_ESP);

  std::vector<std::uint8_t> after(kSegmentBytes);
  Check(uc_mem_read(engine, kDataBase, after.data(), after.size()), "uc_mem_read");
  run.DataKept = after == data;
  return run;
}

}  // namespace exprasm::testing
