// The texts of the three power routines, one row per line in their order. They are
// the program's output format: a five-character mnemonic field ("! MOV  "), labels
// without "! ", and two-operand MUL lines, exactly as the generated code carries them.
#include "codegen/power_routines.hpp"

#include <span>
#include <string_view>

namespace exprasm {

namespace {

constexpr std::string_view kByteRoutine[] = {
    "ByteExp:",        "! PUSH BP",   "! MOV  BP,SP", "! MOV  CX,[BP + 6]", "! MOV  AX,[BP + 8]",
    "! MOV  AH,0",     "! MOV  CH,0", "! DEC  CX",    "ByteExp1:",          "! MUL  AL,AL",
    "! LOOP ByteExp1", "! POP  BP",   "! RETF 4",
};

constexpr std::string_view kIntegerRoutine[] = {
    "IntegerExp:",        "! PUSH BP", "! MOV  BP,SP", "! MOV  CX,[BP + 6]",
    "! MOV  AX,[BP + 8]", "! DEC  CX", "IntegerExp1:", "! MUL  AX,AX",
    "! LOOP IntegerExp1", "! POP  BP", "! RETF 4",
};

constexpr std::string_view kLongRoutine[] = {
    "LongExp:",   "! PUSH EBP", "! MOV  EBP,ESP", "! MOV  ECX,[EBP + 6]", "! MOV  EAX,[EBP + 10]",
    "! DEC  ECX", "LongExp1:",  "! MUL  EAX,EAX", "! LOOP LongExp1",      "! POP  EBP",
    "! RETF 8",
};

std::span<const std::string_view> RoutineOf(int PowerType) {
  switch (PowerType) {
    case kByte:
      return kByteRoutine;
    case kInteger:
      return kIntegerRoutine;
    case kLong:
      return kLongRoutine;
    default:
      return {};
  }
}

}  // namespace

void AppendPowerRoutine(GeneratorContext& ctx, int PowerType) {
  for (std::string_view line : RoutineOf(PowerType))
    EmitLine(ctx, line);
}

}  // namespace exprasm
