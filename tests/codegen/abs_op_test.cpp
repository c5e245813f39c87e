// The ABS template: compare with zero, jump over the negation, and a label numbered
// for the whole run; a refused call uses no number.
#include <gtest/gtest.h>

#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using AbsOp = GeneratorTest;

// Every case starts a run afresh, so its first label is AbsDone1.
TEST_F(AbsOp, NegatesWhenNotGreaterThanZero) {
  const WalkCase kCases[] = {
      {"A% ABS",
       {"! MOV  AX, A%", "! CMP  AX,0", "! JG  AbsDone1", "! NEG  AX", "AbsDone1:"},
       {"^AX%"},
       Acc::kBusy},
      {"A? ABS",
       {"! MOV  AL, A?", "! CMP  AL,0", "! JG  AbsDone1", "! NEG  AL", "AbsDone1:"},
       {"^AL?"},
       Acc::kBusy},
      {"A& ABS",
       {"! MOV  EAX, A&", "! CMP  EAX,0", "! JG  AbsDone1", "! NEG  EAX", "AbsDone1:"},
       {"^EAX&"},
       Acc::kBusy},
      {"A% B% + ABS",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! CMP  AX,0", "! JG  AbsDone1", "! NEG  AX",
        "AbsDone1:"},
       {"^AX%"},
       Acc::kBusy},
      // ABS has arity 1: the first result is saved before B% is loaded.
      {"A% ABS B% ABS +",
       {"! MOV  AX, A%", "! CMP  AX,0", "! JG  AbsDone1", "! NEG  AX", "AbsDone1:", "! PUSH  AX",
        "! MOV  AX, B%", "! CMP  AX,0", "! JG  AbsDone2", "! NEG  AX",
        "AbsDone2:", "! MOV   BX, AX", "! POP   AX", "! ADD   AX, BX"},
       {"^AX%"},
       Acc::kBusy},
      {"A$ ABS", {"'Error ! Must be a Numeric Varable."}, {"A$"}, Acc::kFree},
      {"A ABS",
       {kUntypedComment, "! MOV  , A", "! CMP  ,0", "! JG  AbsDone1", "! NEG  ", "AbsDone1:"},
       {"^A"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(AbsOp, NumbersTheLabelsAcrossExpressionsAndSkipsNoneForARefusal) {
  struct Step {
    const char* Items;
    Lines Output;
  };
  const Step kSteps[] = {
      {"A% ABS", {"! MOV  AX, A%", "! CMP  AX,0", "! JG  AbsDone1", "! NEG  AX", "AbsDone1:"}},
      {"B& ABS", {"! MOV  EAX, B&", "! CMP  EAX,0", "! JG  AbsDone2", "! NEG  EAX", "AbsDone2:"}},
      {"C$ ABS", {"'Error ! Must be a Numeric Varable."}},
      {"D% B% >", {"! MOV   AX, D%", "! CMP   AX, B%", "! SETG  AL", "! MOV   AH, 0"}},
      {"E? ABS", {"! MOV  AL, E?", "! CMP  AL,0", "! JG  AbsDone3", "! NEG  AL", "AbsDone3:"}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.Items);
    Generate(step.Items);
    EXPECT_EQ(LinesOf(output_), step.Output);
  }
  EXPECT_EQ(state_.AbsLabelCount, 3);
}

// The count is wide enough never to wrap into negative label numbers.
TEST_F(AbsOp, KeepsCountingPastSixteenBits) {
  state_.AbsLabelCount = 32767;
  Generate("A% ABS");
  EXPECT_EQ(LinesOf(output_), (Lines{"! MOV  AX, A%", "! CMP  AX,0", "! JG  AbsDone32768",
                                     "! NEG  AX", "AbsDone32768:"}));
}

TEST_F(AbsOp, PopsASavedValue) {
  SetStack({"PUSH EAX&"});
  GeneratorContext ctx = Context();
  EmitAbsOp(ctx);
  EXPECT_EQ(LinesOf(output_),
            (Lines{"! POP  EAX", "! CMP  EAX,0", "! JG  AbsDone1", "! NEG  EAX", "AbsDone1:"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"^EAX&"}));
}

}  // namespace
}  // namespace exprasm::testing
