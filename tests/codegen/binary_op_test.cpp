// The two-operand arithmetic and logic template: where each value comes from (named,
// on the machine stack, in the accumulator, pending), its byte forms and its refusals.
#include <gtest/gtest.h>

#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using BinaryOp = GeneratorTest;

TEST_F(BinaryOp, LoadsTheLeftOperandAndUsesTheRightOneAsSource) {
  const WalkCase kCases[] = {
      {"A% B% +", {"! MOV   AX, A%", "! ADD   AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% -", {"! MOV   AX, A%", "! SUB   AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% *", {"! MOV   AX, A%", "! IMUL  AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% \\", {"! MOV   AX, A%", "! CWD", "! IDIV  AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% /", {"! MOV   AX, A%", "! CWD", "! IDIV  AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A& B& /", {"! MOV   EAX, A&", "! CDQ", "! IDIV  EAX, B&"}, {"^EAX&"}, Acc::kBusy},
      {"A% B% AND", {"! MOV   AX, A%", "! AND   AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% OR", {"! MOV   AX, A%", "! OR    AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A% B% XOR", {"! MOV   AX, A%", "! XOR   AX, B%"}, {"^AX%"}, Acc::kBusy},
      {"A& 5& +", {"! MOV   EAX, A&", "! ADD   EAX, 5&"}, {"^EAX&"}, Acc::kBusy},
      // Bytes are unsigned: MUL and DIV, and no sign extension; a DIV clears AH, since it
      // divides all of AX.
      {"A? B? *", {"! MOV   AL, A?", "! MUL   AL, B?"}, {"^AL?"}, Acc::kBusy},
      {"A? B? /", {"! MOV   AL, A?", "! MOV   AH, 0", "! DIV   AL, B?"}, {"^AL?"}, Acc::kBusy},
      {"A? B? \\", {"! MOV   AL, A?", "! MOV   AH, 0", "! DIV   AL, B?"}, {"^AL?"}, Acc::kBusy},
      {"A? B? XOR", {"! MOV   AL, A?", "! XOR   AL, B?"}, {"^AL?"}, Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(BinaryOp, CombinesWithTheAccumulatorWhereverTheValuesAre) {
  const WalkCase kCases[] = {
      // Pending: the accumulator is the left value, C% the source.
      {"A% B% - C% -",
       {"! MOV   AX, A%", "! SUB   AX, B%", "! SUB   AX, C%"},
       {"^AX%"},
       Acc::kBusy},
      {"A% B% - C% /",
       {"! MOV   AX, A%", "! SUB   AX, B%", "! CWD", "! IDIV  AX, C%"},
       {"^AX%"},
       Acc::kBusy},
      // Busy: the accumulator is the right value and moves to BX.
      {"A% B% C% - -",
       {"! MOV   AX, B%", "! SUB   AX, C%", "! MOV   BX, AX", "! MOV   AX, A%", "! SUB   AX, BX"},
       {"^AX%"},
       Acc::kBusy},
      {"A? B? C? + -",
       {"! MOV   AL, B?", "! ADD   AL, C?", "! MOV   BL, AL", "! MOV   AL, A?", "! SUB   AL, BL"},
       {"^AL?"},
       Acc::kBusy},
      // Busy, and the left value was saved on the machine stack.
      {"A% B% + C% D% + *",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV   AX, C%", "! ADD   AX, D%",
        "! MOV   BX, AX", "! POP   AX", "! IMUL  AX, BX"},
       {"^AX%"},
       Acc::kBusy},
      {"A& B& + C& D& + \\",
       {"! MOV   EAX, A&", "! ADD   EAX, B&", "! PUSH  EAX", "! MOV   EAX, C&", "! ADD   EAX, D&",
        "! MOV   EBX, EAX", "! POP   EAX", "! CDQ", "! IDIV  EAX, EBX"},
       {"^EAX&"},
       Acc::kBusy},
      // Free, and the left value was saved on the machine stack (SIN generates nothing).
      {"A% B% + C% SIN +",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! POP   AX", "! ADD   AX, C%"},
       {"^AX%"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(BinaryOp, RefusesMixedTypesAndStringsAndGeneratesUntypedOperands) {
  const WalkCase kCases[] = {
      // The mismatch message goes to the screen; nothing is popped.
      {"A% B& +", {}, {"A%", "B&"}, Acc::kFree, {kTypeMismatch}},
      {"A? B% *", {}, {"A?", "B%"}, Acc::kFree, {kTypeMismatch}},
      {"A B% -", {}, {"A", "B%"}, Acc::kFree, {kTypeMismatch}},
      // The pending operand stays pending when its operator is refused.
      {"A% B% + C& -",
       {"! MOV   AX, A%", "! ADD   AX, B%"},
       {"^AX%", "C&"},
       Acc::kPending,
       {kTypeMismatch}},
      {"A$ B$ +", {}, {"A$", "B$"}, Acc::kFree},
      {"A$ B$ / C$ -", {}, {"A$", "B$", "C$"}, Acc::kFree},
      // Untyped operands: a comment line, then code with empty register names.
      {"A B +", {kUntypedComment, "! MOV   , A", "! ADD   , B"}, {"^B"}, Acc::kBusy},
      {"A 5 /", {kUntypedComment, "! MOV   , A", "", "! IDIV  , 5"}, {"^5"}, Acc::kBusy},
      // One operand: the missing one below it reads as untyped.
      {"A% +", {}, {"A%"}, Acc::kFree, {kTypeMismatch}},
      // Both the missing left entry and the untyped marker are the empty text, so the
      // missing value is taken as saved on the machine stack.
      {"A -", {kUntypedComment, "! POP   ", "! SUB   , A"}, {"^A"}, Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

// The right value lies on the machine stack only when the accumulator is free, which a
// walk never leaves behind: a stack prepared by hand shows the pops in their order.
TEST_F(BinaryOp, PopsBothSavedValuesRightOneFirst) {
  struct Case {
    std::vector<std::string> Stack;
    const char* Op;
    Lines Output;
    const char* Result;
  };
  const Case kCases[] = {
      {{"PUSH EX%", "PUSH EX%"}, "! SUB ", {"! POP   BX", "! POP   AX", "! SUB   AX, BX"}, "^AX%"},
      {{"PUSH AX?", "PUSH AX?"},
       "! IDIV",
       {"! POP   BX", "! POP   AX", "! MOV   AH, 0", "! DIV   AL, BL"},
       "^AL?"},
      {{"A&", "PUSH EAX&"},
       "! IMUL",
       {"! POP   EBX", "! MOV   EAX, A&", "! IMUL  EAX, EBX"},
       "^EAX&"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Op);
    SetStack(c.Stack);
    output_.clear();
    GeneratorContext ctx = Context();
    EmitBinaryOp(ctx, c.Op);
    EXPECT_EQ(LinesOf(output_), c.Output);
    EXPECT_EQ(Stack(), (std::vector<std::string>{c.Result}));
    EXPECT_EQ(AccOf(state_), Acc::kBusy);
  }
}

}  // namespace
}  // namespace exprasm::testing
