// The power template: both operands go on the machine stack (the base below the exponent), the
// routine of the type is called, and its text follows the expression once.
#include <gtest/gtest.h>

#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using PowerOp = GeneratorTest;

TEST_F(PowerOp, PushesBothOperandsCallsTheRoutineAndAppendsItsText) {
  const WalkCase kCases[] = {
      {"A% B% ^",
       With({"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp"}, kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy},
      {"A? B? ^",
       With({"! PUSH  A?", "! PUSH  B?", "! CALL  ByteExp"}, kByteRoutine),
       {"^AL?"},
       Acc::kBusy},
      {"A& B& ^",
       With({"! PUSH  A&", "! PUSH  B&", "! CALL  LongExp"}, kLongRoutine),
       {"^EAX&"},
       Acc::kBusy},
      // The driver saves the sum in front of "^" (arity 1): the base is already pushed.
      {"A% B% + C% ^",
       With({"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! PUSH  C%", "! CALL  IntegerExp"},
            kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy},
      // The accumulator holds the exponent; the base is the variable C%.
      {"C% A% B% + ^",
       With({"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  C%", "! PUSH  AX", "! CALL  IntegerExp"},
            kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy},
      // The accumulator holds the base and C& is pending after a refused subtraction;
      // with the accumulator busy its type stands for both operands.
      {"A% B% + C& - ^",
       With({"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! PUSH  C&", "! CALL  IntegerExp"},
            kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy,
       {kTypeMismatch}},
      // Busy: the base's own type character is not consulted either.
      {"C& A% B% + ^",
       With({"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  C&", "! PUSH  AX", "! CALL  IntegerExp"},
            kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy},
      // Two powers of one type: two calls, one routine.
      {"A% B% ^ C% ^",
       With({"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp", "! PUSH  AX", "! PUSH  C%",
             "! CALL  IntegerExp"},
            kIntegerRoutine),
       {"^AX%"},
       Acc::kBusy},
      // Powers of two types: the routine of the last one only.
      {"A% B% ^ C& D& ^",
       With({"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp", "! PUSH  AX", "! PUSH  C&",
             "! PUSH  D&", "! CALL  LongExp"},
            kLongRoutine),
       {"PUSH EX%", "^EAX&"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(PowerOp, RefusesMixedTypesAndStringsWithAMessageLine) {
  const WalkCase kCases[] = {
      {"A% B& ^", {"'Error !:Varables must be of the same type"}, {"A%", "B&"}, Acc::kFree},
      {"A$ B$ ^", {"'Must be a Numeric Varable !"}, {"A$", "B$"}, Acc::kFree},
      // A refused power leaves the routine of an earlier one in place.
      {"A% B% ^ C$ D$ ^",
       With({"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp", "! PUSH  AX",
             "'Must be a Numeric Varable !"},
            kIntegerRoutine),
       {"PUSH EX%", "C$", "D$"},
       Acc::kFree},
      // Untyped: the operands by their own texts, an empty call, and no routine.
      {"A B ^", {kUntypedComment, "! PUSH  A", "! PUSH  B", "! CALL  "}, {"^B"}, Acc::kBusy},
      // An untyped last power clears the type of an earlier one: no routine at all.
      {"A% B% ^ C D ^",
       {"! PUSH  A%", "! PUSH  B%", "! CALL  IntegerExp", "! PUSH  AX", kUntypedComment,
        "! PUSH  C", "! PUSH  D", "! CALL  "},
       {"PUSH EX%", "^D"},
       Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(PowerOp, RecordsTheTypeOfTheLastPower) {
  struct Case {
    const char* Items;
    int PowerType;
  };
  const Case kCases[] = {
      {"A? B? ^", kByte}, {"A% B% ^", kInteger}, {"A& B& ^", kLong},
      {"A% B& ^", 0},     {"A$ B$ ^", 0},        {"A% B% ^ C D ^", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Items);
    Generate(c.Items);
    EXPECT_EQ(state_.PowerType, c.PowerType);
  }
}

// Values already on the machine stack are not pushed again.
TEST_F(PowerOp, PushesNothingForSavedValues) {
  SetStack({"PUSH EAX&", "PUSH EAX&"});
  GeneratorContext ctx = Context();
  EmitPowerOp(ctx);
  EXPECT_EQ(LinesOf(output_), (Lines{"! CALL  LongExp"}));
  EXPECT_EQ(Stack(), (std::vector<std::string>{"^EAX&"}));
  EXPECT_EQ(state_.PowerType, kLong);
}

}  // namespace
}  // namespace exprasm::testing
