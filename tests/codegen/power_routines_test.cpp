// The power routine texts: the routine of each type, line by line, each preceded by
// CR LF, and nothing for any other type.
#include "codegen/power_routines.hpp"

#include <gtest/gtest.h>

#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using PowerRoutines = GeneratorTest;

TEST_F(PowerRoutines, AppendsTheRoutineOfTheType) {
  struct Case {
    int PowerType;
    const Lines& Routine;
  };
  const Lines kNone;
  const Case kCases[] = {
      {kByte, kByteRoutine}, {kInteger, kIntegerRoutine},
      {kLong, kLongRoutine}, {kUntyped, kNone},
      {kString, kNone},      {-1, kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.PowerType);
    output_ = "\r\n! CALL  X";
    GeneratorContext ctx = Context();
    AppendPowerRoutine(ctx, c.PowerType);
    EXPECT_EQ(output_, "\r\n! CALL  X" + TextOf(c.Routine));
  }
}

// The routine's first line follows the CR LF that ends the expression's last line.
TEST_F(PowerRoutines, FollowsTheLastLineOfTheExpression) {
  Generate("A% B% ^");
  EXPECT_EQ(output_,
            "\r\n! PUSH  A%\r\n! PUSH  B%\r\n! CALL  IntegerExp\r\n! JMP  IntegerExpEnd"
            "\r\nIntegerExp:\r\n! PUSH BP\r\n! MOV  BP,SP\r\n! MOV  CX,[BP + 6]"
            "\r\n! MOV  BX,[BP + 8]\r\n! MOV  AX,1\r\n! OR   CX,CX\r\n! JNS  IntegerExp1"
            "\r\n! NEG  CX\r\n! CMP  BX,1\r\n! JE   IntegerExp1\r\n! CMP  BX,-1"
            "\r\n! JE   IntegerExp1\r\n! XOR  AX,AX\r\n! JMP  IntegerExp3\r\nIntegerExp1:"
            "\r\n! OR   CX,CX\r\n! JZ   IntegerExp3\r\n! SHR  CX,1\r\n! JNC  IntegerExp2"
            "\r\n! IMUL AX,BX\r\nIntegerExp2:\r\n! IMUL BX,BX\r\n! JMP  IntegerExp1"
            "\r\nIntegerExp3:\r\n! POP  BP\r\n! RETF 4\r\nIntegerExpEnd:");
}

}  // namespace
}  // namespace exprasm::testing
