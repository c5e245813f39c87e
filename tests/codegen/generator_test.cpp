// The generation driver: operands wait on OperandStack, the accumulator is saved when
// an operand arrives that the next item will not combine with it, operators without a
// template vanish, and a failed conversion is flagged at the first operator.
#include "codegen/generator.hpp"

#include <gtest/gtest.h>

#include "codegen/generator_context.hpp"
#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using GenerationDriver = GeneratorTest;

TEST_F(GenerationDriver, KeepsOperandsAndSavesTheAccumulatorOnlyWhenNeeded) {
  const WalkCase kCases[] = {
      // A single operand is never loaded.
      {"A%", {}, {"A%"}, Acc::kFree},
      {"A% B% +", {"! MOV   AX, A%", "! ADD   AX, B%"}, {"^AX%"}, Acc::kBusy},
      // C% is followed by a two-operand operator: it is combined with the accumulator.
      {"A% B% + C% -",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! SUB   AX, C%"},
       {"^AX%"},
       Acc::kBusy},
      // C% is followed by an operand: the sum is saved and its entry becomes the marker.
      {"A% B% + C% D% + *",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV   AX, C%", "! ADD   AX, D%",
        "! MOV   BX, AX", "! POP   AX", "! IMUL  AX, BX"},
       {"^AX%"},
       Acc::kBusy},
      // A byte value is saved through the 16-bit register.
      {"A? B? + C? D? + *",
       {"! MOV   AL, A?", "! ADD   AL, B?", "! PUSH  AX", "! MOV   AL, C?", "! ADD   AL, D?",
        "! MOV   BL, AL", "! POP   AX", "! MUL   AL, BL"},
       {"^AL?"},
       Acc::kBusy},
      {"A& B& + C& D& + -",
       {"! MOV   EAX, A&", "! ADD   EAX, B&", "! PUSH  EAX", "! MOV   EAX, C&", "! ADD   EAX, D&",
        "! MOV   EBX, EAX", "! POP   EAX", "! SUB   EAX, EBX"},
       {"^EAX&"},
       Acc::kBusy},
      // The last item is an operand: the item after it is the empty text, arity not 2.
      {"A% B% + C%",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX"},
       {"PUSH EX%", "C%"},
       Acc::kFree},
      // SIN has arity 1, so the sum is saved in front of it; SIN itself has no template.
      {"A% B% + C% SIN",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX"},
       {"PUSH EX%", "C%"},
       Acc::kFree},
      {"A% SIN", {}, {"A%"}, Acc::kFree},
      // "99" is the end-marker row: an operator without a template, gone from the stack.
      {"A% 99 +", {}, {"A%"}, Acc::kFree, {kTypeMismatch}},
      {"A% 99% +", {"! MOV   AX, A%", "! ADD   AX, 99%"}, {"^AX%"}, Acc::kBusy},
      // ">=" is not a row of the operator table: it is an operand like any other word.
      {"A% >= 1 -", {kUntypedComment, "! MOV   , >=", "! SUB   , 1"}, {"A%", "^1"}, Acc::kBusy},
      // A refused subtraction leaves C& pending; the save then frees the accumulator and
      // the pending flag stays set: the two flags are not one state.
      {"A% B% + C& - D% E%",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX"},
       {"^AX%", "PUSH EX%", "D%", "E%"},
       Acc::kFreePending,
       {kTypeMismatch}},
      // ... and the next load makes it pending again: the subtraction after the addition
      // takes the sum's marker as its right operand instead of moving the sum aside.
      {"A% B% + C& - D% E% + -",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV   AX, D%", "! ADD   AX, E%",
        "! SUB   AX, ^AX%"},
       {"^AX%", "^AX%"},
       Acc::kBusy,
       {kTypeMismatch}},
      // Punctuation rows count as operators and generate nothing.
      {"A% ( B% , +", {"! MOV   AX, A%", "! ADD   AX, B%"}, {"^AX%"}, Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(GenerationDriver, FlagsAFailedConversionAtTheFirstDispatchedOperator) {
  struct Case {
    const char* Items;
    bool RpnFailed;
    bool ExprError;
  };
  const Case kCases[] = {
      {"A% B% +", true, true},
      // No operator item is dispatched.
      {"A%", true, false},
      {"", true, false},
      // Also an operator without a template, and a template that refuses.
      {"A% SIN", true, true},
      {"A% B& +", true, true},
      {"A% B% +", false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Items);
    Generate(c.Items, c.RpnFailed);
    EXPECT_EQ(exprError_, c.ExprError);
  }
}

TEST_F(GenerationDriver, AFailedConversionStillGeneratesTheCode) {
  Generate("A% B% +", true);
  EXPECT_EQ(output_, "\r\n! MOV   AX, A%\r\n! ADD   AX, B%");
}

TEST_F(GenerationDriver, StartsEveryGenerationFromAnEmptyStackAndAFreeAccumulator) {
  // The refused subtraction leaves two entries and F& pending in front of the sum.
  Generate("D% E% + F& -");
  ASSERT_EQ(AccOf(state_), Acc::kPending);
  ASSERT_EQ(Stack(), (std::vector<std::string>{"^AX%", "F&"}));
  Generate("X? Y? -");
  EXPECT_EQ(output_, "\r\n! MOV   AL, X?\r\n! SUB   AL, Y?");
  EXPECT_EQ(Stack(), (std::vector<std::string>{"^AL?"}));
  EXPECT_EQ(AccOf(state_), Acc::kBusy);
}

TEST_F(GenerationDriver, AppendsThePowerRoutineOnlyToTheExpressionThatUsesIt) {
  Generate("A% B% ^ C% ^");
  EXPECT_EQ(LinesOf(output_), With({"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp", "! PUSH  AX",
                                    "! PUSH  C%", "! CALL  IntegerExp"},
                                   kIntegerRoutine));
  Generate("A% B% +");
  EXPECT_EQ(LinesOf(output_), (Lines{"! MOV   AX, A%", "! ADD   AX, B%"}));
}

// The lines of a walk reach OutputText in order, behind what it holds, however long a line
// is and however many lines an expression has.
TEST_F(GenerationDriver, AppendsEveryLineInOrderBehindWhatTheTextHolds) {
  const std::string name(200, 'L');
  const std::string longOperand = name + "%";
  Generate(longOperand + " B% + C% -");
  EXPECT_EQ(LinesOf(output_),
            (Lines{"! MOV   AX, " + longOperand, "! ADD   AX, B%", "! SUB   AX, C%"}));
  Generate("A% " + longOperand + " + C% -");
  EXPECT_EQ(LinesOf(output_),
            (Lines{"! MOV   AX, A%", "! ADD   AX, " + longOperand, "! SUB   AX, C%"}));

  // Some thousands of bytes of lines for one expression.
  std::string items = "A% B% +";
  Lines expected = {"! MOV   AX, A%", "! ADD   AX, B%"};
  for (int i = 0; i < 400; ++i) {
    items += i % 50 == 7 ? " " + longOperand + " -" : " B% +";
    expected.push_back(i % 50 == 7 ? "! SUB   AX, " + longOperand : "! ADD   AX, B%");
  }
  Generate(items);
  EXPECT_EQ(LinesOf(output_), expected);
  EXPECT_EQ(output_, TextOf(expected));

  PaddedLine line;
  const TextList RpnItems = ListOf(line.Assign("A% B% +").Text());
  output_ = "before";
  GeneratorContext ctx = Context();
  GenerateCode(ctx, line.View(), RpnItems.Pieces());
  EXPECT_EQ(output_, "before\r\n! MOV   AX, A%\r\n! ADD   AX, B%");
  // A template run on its own appends at once.
  SetStack({"C%", "D%"});
  EmitBinaryOp(ctx, "! ADD ");
  EXPECT_EQ(output_,
            "before\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n! MOV   AX, C%\r\n! ADD   AX, D%");
}

TEST_F(GenerationDriver, DroppingFromAnEmptyStackChangesNothing) {
  DropOperands(state_, 1);
  EXPECT_EQ(state_.OperandStack.size(), 0u);
  PaddedLine line;
  state_.Line = line.Assign("A?");
  PushOperand(state_, OperandEntry::Piece(0, 2));
  EXPECT_EQ(PeekOperand(state_, 0).Text, "A?");
  DropOperands(state_, 2);
  EXPECT_EQ(state_.OperandStack.size(), 0u);
}

TEST_F(GenerationDriver, ReadsEntriesBelowTheBottomOfTheStackAsEmptyAndUntyped) {
  SetStack({"A%"});
  EXPECT_EQ(PeekOperand(state_, 0).Text, "A%");
  EXPECT_EQ(PeekOperand(state_, 0).Type, kInteger);
  EXPECT_EQ(PeekOperand(state_, 1).Text, "");
  EXPECT_EQ(PeekOperand(state_, 1).Type, kUntyped);
  SetStack({});
  EXPECT_EQ(PeekOperand(state_, 0).Type, kUntyped);
}

}  // namespace
}  // namespace exprasm::testing
