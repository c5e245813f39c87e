// The negation and NOT template: the operand is loaded unless it is in the accumulator,
// with the seven-character load lines of the one-operand templates.
#include <gtest/gtest.h>

#include "codegen/templates.hpp"
#include "generator_fixture.hpp"

namespace exprasm::testing {
namespace {

using UnaryOp = GeneratorTest;

TEST_F(UnaryOp, LoadsTheOperandUnlessItIsInTheAccumulator) {
  const WalkCase kCases[] = {
      {"A% -%", {"! MOV  AX, A%", "! NEG   AX"}, {"^AX%"}, Acc::kBusy},
      {"A& NOT", {"! MOV  EAX, A&", "! NOT   EAX"}, {"^EAX&"}, Acc::kBusy},
      {"A? -%", {"! MOV  AL, A?", "! NEG   AL"}, {"^AL?"}, Acc::kBusy},
      {"A% -% -%", {"! MOV  AX, A%", "! NEG   AX", "! NEG   AX"}, {"^AX%"}, Acc::kBusy},
      {"A% B% + -%", {"! MOV   AX, A%", "! ADD   AX, B%", "! NEG   AX"}, {"^AX%"}, Acc::kBusy},
      // "-%" has arity 1: the sum is saved before C% is loaded, and stays below.
      {"A% B% + C% -%",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV  AX, C%", "! NEG   AX"},
       {"PUSH EX%", "^AX%"},
       Acc::kBusy},
      // NOT has arity 1 too: the sum is saved, C% complemented, then the two combined.
      {"A% B% + C% NOT AND",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV  AX, C%", "! NOT   AX",
        "! MOV   BX, AX", "! POP   AX", "! AND   AX, BX"},
       {"^AX%"},
       Acc::kBusy},
      {"A% NOT B% AND", {"! MOV  AX, A%", "! NOT   AX", "! AND   AX, B%"}, {"^AX%"}, Acc::kBusy},
      // C& is left pending by the refused subtraction: NOT drops it, complements the
      // sum, and the operand stays pending.
      {"A% B% + C& - NOT",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! NOT   AX"},
       {"^AX%", "^AX%"},
       Acc::kPending,
       {kTypeMismatch}},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(UnaryOp, RefusesStringsAndGeneratesUntypedOperands) {
  const WalkCase kCases[] = {
      {"A$ -%", {"'Error ! Must be a Numeric Varable."}, {"A$"}, Acc::kFree},
      {"A$ NOT", {"'Error ! Must be a Numeric Varable."}, {"A$"}, Acc::kFree},
      {"A -%", {kUntypedComment, "! MOV  , A", "! NEG   "}, {"^A"}, Acc::kBusy},
      // Nothing to negate: the missing operand is the empty text, like the untyped
      // marker, so it is taken from the machine stack.
      {"-%", {kUntypedComment, "! POP  ", "! NEG   "}, {"^"}, Acc::kBusy},
  };
  for (const WalkCase& c : kCases)
    ExpectWalk(c);
}

TEST_F(UnaryOp, PopsASavedValueThroughTheStackRegister) {
  struct Case {
    const char* Saved;
    const char* OpText;
    Lines Output;
    const char* Result;
  };
  const Case kCases[] = {
      {"PUSH EX%", "! NEG ", {"! POP  AX", "! NEG   AX"}, "^AX%"},
      {"PUSH AX?", "! NOT ", {"! POP  AX", "! NOT   AL"}, "^AL?"},
      {"PUSH EAX&", "! NEG ", {"! POP  EAX", "! NEG   EAX"}, "^EAX&"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Saved);
    SetStack({c.Saved});
    output_.clear();
    GeneratorContext ctx = Context();
    EmitUnaryOp(ctx, c.OpText);
    EXPECT_EQ(LinesOf(output_), c.Output);
    EXPECT_EQ(Stack(), (std::vector<std::string>{c.Result}));
  }
}

}  // namespace
}  // namespace exprasm::testing
