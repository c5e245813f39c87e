// The comparison template: CMP against the accumulator, the set instruction into AL and
// the widening to the operands' type; the equality shortcut; messages without "'".
#include <gtest/gtest.h>

#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using CompareOp = GeneratorTest;

TEST_F(CompareOp, ComparesSetsAndWidensByType) {
  const WalkCase kCases[] = {
      {"A% B% >",
       {"! MOV   AX, A%", "! CMP   AX, B%", "! SETG  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      {"A% B% <",
       {"! MOV   AX, A%", "! CMP   AX, B%", "! SETL  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      // Bytes: the CMP line names AX although the load names AL; no widening.
      {"A? B? =", {"! MOV   AL, A?", "! CMP   AL, B?", "! SETE  AL"}, {"^AL?"}, Acc::kBusy},
      {"A& B& <>",
       {"! MOV   EAX, A&", "! CMP   EAX, B&", "! SETNE AL", "! MOVZX EAX, AL"},
       {"^EAX&"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(CompareOp, TakesTheLeftValueFromWhereverItIs) {
  const WalkCase kCases[] = {
      // Pending: C% is compared with the sum directly.
      {"A% B% + C% >",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! CMP   AX, C%", "! SETG  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      // Busy with the right-hand value: it moves to BX.
      {"A% B% C% + >",
       {"! MOV   AX, B%", "! ADD   AX, C%", "! MOV   BX, AX", "! MOV   AX, A%", "! CMP   AX, BX",
        "! SETG  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      {"A& B& C& + <>",
       {"! MOV   EAX, B&", "! ADD   EAX, C&", "! MOV   EBX, EAX", "! MOV   EAX, A&",
        "! CMP   EAX, EBX", "! SETNE AL", "! MOVZX EAX, AL"},
       {"^EAX&"},
       Acc::kBusy},
      // Equality does not depend on the order: compare in place.
      {"A% B% C% + =",
       {"! MOV   AX, B%", "! ADD   AX, C%", "! CMP   AX, A%", "! SETE  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      // ... but not when the left-hand value is on the machine stack.
      {"A% B% + C% D% + =",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV   AX, C%", "! ADD   AX, D%",
        "! MOV   BX, AX", "! POP   AX", "! CMP   AX, BX", "! SETE  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      {"A? B? + C? D? + =",
       {"! MOV   AL, A?", "! ADD   AL, B?", "! PUSH  AX", "! MOV   AL, C?", "! ADD   AL, D?",
        "! MOV   BL, AL", "! POP   AX", "! CMP   AL, BL", "! SETE  AL"},
       {"^AL?"},
       Acc::kBusy},
      // Free, with the left-hand value saved (SIN generates nothing).
      {"A% B% + C% SIN <",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! POP   AX", "! CMP   AX, C%",
        "! SETL  AL", "! MOV   AH, 0"},
       {"^AX%"},
       Acc::kBusy},
      // The result combines like any value of its type.
      {"A% B% = C% D% < OR",
       {"! MOV   AX, A%", "! CMP   AX, B%", "! SETE  AL", "! MOV   AH, 0", "! PUSH  AX",
        "! MOV   AX, C%", "! CMP   AX, D%", "! SETL  AL", "! MOV   AH, 0", "! MOV   BX, AX",
        "! POP   AX", "! OR    AX, BX"},
       {"^AX%"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(CompareOp, RefusesMixedTypesAndStringsAndGeneratesUntypedOperands) {
  const WalkCase kCases[] = {
      // This template's messages are lines of the text and carry no "'".
      {"A% B& >", {"Error !:Varables must be of the same type"}, {"A%", "B&"}, Acc::kFree},
      // The types are read from the entries even while the accumulator is busy.
      {"A% B% + C& >",
       {"! MOV   AX, A%", "! ADD   AX, B%", "Error !:Varables must be of the same type"},
       {"^AX%", "C&"},
       Acc::kPending},
      {"A$ B$ =", {}, {"A$", "B$"}, Acc::kFree},
      {"A B <",
       {"Must have type character at end of varable !", "! MOV   , A", "! CMP   , B", "! SETL  AL"},
       {"^B"},
       Acc::kBusy},
      {"A% <>", {"Error !:Varables must be of the same type"}, {"A%"}, Acc::kFree},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(CompareOp, PopsBothSavedValuesRightOneFirst) {
  SetStack({"PUSH EX%", "PUSH EX%"});
  GeneratorContext ctx = Context();
  EmitCompareOp(ctx, "! SETG ");
  EXPECT_EQ(LinesOf(output_),
            (Lines{"! POP   BX", "! POP   AX", "! CMP   AX, BX", "! SETG  AL", "! MOV   AH, 0"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"^AX%"}));
}

}  // namespace
}  // namespace exprasm::testing
