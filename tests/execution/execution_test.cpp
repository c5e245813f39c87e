// The generated code run: every text is assembled by nasm as 16-bit code, run in an x86
// emulator from random registers and memory, and its accumulator compared with the value
// the reference evaluator gives for the same items and values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.hpp"
#include "shell/compile_expression.hpp"
#include "tests/execution/assembled_code.hpp"
#include "tests/execution/reference_value.hpp"
#include "tests/execution/x86_machine.hpp"
#include "tests/support/list_text.hpp"

namespace exprasm::testing {
namespace {

// Value sets tried on each text of the tables.
constexpr int kValueSets = 12;

std::string Describe(const Variables& values) {
  std::ostringstream out;
  for (const auto& [name, value] : values)
    out << name << "=0x" << std::hex << value << " ";
  return out.str();
}

// Every item with a type character written for this width: "A B +" for bytes is
// "A? B? +". An item that is an operator stays as it is.
std::string WithTypeChar(std::string_view pattern, char typeChar) {
  std::string items;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    const std::size_t blank = std::min(pattern.find(' ', start), pattern.size());
    const std::string_view item = pattern.substr(start, blank - start);
    if (!items.empty()) items += ' ';
    items += item;
    const bool operand = (item.front() >= 'A' && item.front() <= 'Z' && item.size() == 1) ||
                         (item.front() >= '0' && item.front() <= '9');
    if (operand) items += typeChar;
    start = blank + 1;
  }
  return items;
}

// What the run of `code` with `values` must give for `items`: the reference value in AL,
// AX or EAX, the machine stack as it was and every cell untouched; or a divide error.
::testing::AssertionResult RunMatches(std::string_view items, const AssembledCode& code,
                                      const Variables& values, std::mt19937_64& random) {
  const std::optional<std::uint32_t> expected = ReferenceValue(items, values);
  const MachineRun run = RunCode(code, values, random);
  const int width = WidthOfItems(items);
  const std::uint32_t mask = width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1;
  std::ostringstream why;
  if (!expected) {
    if (run.Interrupt == 0u) return ::testing::AssertionSuccess();
    why << std::hex << "a divide error was expected, the run ";
    if (run.Interrupt)
      why << "raised exception " << *run.Interrupt;
    else if (run.ReachedEnd)
      why << "gave 0x" << (run.Eax & mask);
    else
      why << "did not reach the end of the code " << run.Error;
  } else if (!run.ReachedEnd) {
    why << "the run did not reach the end of the code";
    if (run.Interrupt) why << ": exception " << *run.Interrupt;
    if (!run.Error.empty()) why << ": " << run.Error;
  } else if ((run.Eax & mask) != *expected) {
    why << std::hex << "the accumulator holds 0x" << (run.Eax & mask) << " (EAX 0x" << run.Eax
        << "), the value is 0x" << *expected;
  } else if (run.EspAfter != run.EspBefore) {
    why << std::hex << "SP went from 0x" << run.EspBefore << " to 0x" << run.EspAfter;
  } else if (!run.DataKept) {
    why << "the data segment was written";
  } else {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << items << " with " << Describe(values) << ": " << why.str() << "\n"
         << code.Source;
}

class Execution : public ::testing::Test {
 protected:
  // The generated text of reverse Polish items, as one expression of a run generates it.
  std::string Generate(const std::string& items) {
    PaddedLine line;
    const TextList RpnItems = ListOf(line.Assign(items).Text());
    GeneratorState state;
    TextBuffer output;
    std::vector<Message> screen;
    std::vector<PlacedMessage> messages;
    bool exprError = false;
    GeneratorContext ctx{state, output, screen, messages, false, exprError};
    GenerateCode(ctx, line.View(), RpnItems.Pieces());
    EXPECT_TRUE(messages.empty()) << items;
    return std::string(output.View());
  }

  // Assembles the text of `items` and runs it once for each value set; the first value
  // set that gives a wrong run fails, with the source.
  void ExpectRuns(const std::string& items, const std::string& text,
                  const std::vector<Variables>& valueSets, std::mt19937_64& random) {
    SCOPED_TRACE(items);
    const AssembledCode code = assembler_.Assemble(text);
    ASSERT_EQ(code.Error, "") << code.Source;
    for (const Variables& values : valueSets) {
      const ::testing::AssertionResult result = RunMatches(items, code, values, random);
      EXPECT_TRUE(result);
      if (!result) return;
    }
  }

  void ExpectRuns(const std::string& items, std::mt19937_64& random) {
    std::vector<Variables> valueSets;
    for (int i = 0; i < kValueSets; ++i)
      valueSets.push_back(RandomValues(items, random));
    ExpectRuns(items, Generate(items), valueSets, random);
  }

  Assembler assembler_;
};

// The tables run for each width: the pattern's variables and numbers get its type
// character.
class ExecutionInWidth : public Execution, public ::testing::WithParamInterface<char> {};

INSTANTIATE_TEST_SUITE_P(Widths, ExecutionInWidth, ::testing::Values('?', '%', '&'),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return info.param == '?'   ? std::string("Byte")
                                  : info.param == '%' ? std::string("Integer")
                                                      : std::string("Long");
                         });

// Where the generator finds a two-operand operator's values, written with OP for the
// operator: in the accumulator or not, named, numbers, or saved on the machine stack.
const char* const kBinaryShapes[] = {
    "A B OP",          // operand then operator, the accumulator free
    "A B - C OP",      // the accumulator's value and a pending operand ("^", of arity 1,
                       // has the driver save the accumulator first)
    "A B C - OP",      // a subexpression on the right: the accumulator holds the right value
    "A B - C D - OP",  // the left value saved on the machine stack, the right one computed
    "A 3 OP",          // a number on the right
    "7 A OP",          // a number on the left
    "A B - 5 OP",      // a pending number
    "A B + C D + OP E F XOR OP",  // both shapes again on computed values
};
const char* const kBinaryOperators[] = {"+",   "-", "*", "/", "\\", "AND", "OR",
                                        "XOR", ">", "<", "=", "<>", "^"};

TEST_P(ExecutionInWidth, EveryTwoOperandOperatorInEveryShape) {
  std::mt19937_64 random(23);
  for (const char* op : kBinaryOperators) {
    for (std::string shape : kBinaryShapes) {
      for (std::size_t at = shape.find("OP"); at != std::string::npos; at = shape.find("OP"))
        shape.replace(at, 2, op);
      ExpectRuns(WithTypeChar(shape, GetParam()), random);
    }
  }
}

// The one-operand operators on a named value, on a computed one, and on an operand that
// arrives while the accumulator is busy (the driver saves the accumulator first).
TEST_P(ExecutionInWidth, EveryOneOperandOperatorInEveryShape) {
  std::mt19937_64 random(3);
  for (const std::string op : {"-%", "NOT", "ABS"}) {
    for (const std::string shape : {"A OP", "A B - OP", "A B - C OP +", "A OP OP", "A OP B OP *"}) {
      std::string items = shape;
      for (std::size_t at = items.find("OP"); at != std::string::npos; at = items.find("OP"))
        items.replace(at, 2, op);
      ExpectRuns(WithTypeChar(items, GetParam()), random);
    }
  }
}

// Powers of every kind of exponent: 0, 1, small, large, negative (a byte exponent is
// unsigned), on bases that matter for each.
TEST_P(ExecutionInWidth, PowersOfEveryExponent) {
  const char t = GetParam();
  const std::string items = WithTypeChar("A B ^", t);
  const std::uint32_t mask = t == '?' ? 0xFF : t == '%' ? 0xFFFF : 0xFFFFFFFF;
  const std::uint32_t top = t == '?' ? 0x80 : t == '%' ? 0x8000 : 0x80000000;
  const std::vector<std::uint32_t> bases = {0, 1, mask, 2, 3, mask - 2, 7, top - 1, top, 0x5A};
  const std::vector<std::uint32_t> exponents = {
      0, 1, 2, 3, 5, 8, 31, 200, 255, top - 1, top, mask, mask - 1, mask - 2, top + 1, 1000 & mask};
  std::vector<Variables> valueSets;
  for (std::uint32_t base : bases) {
    for (std::uint32_t exponent : exponents)
      valueSets.push_back(
          {{WithTypeChar("A", t), base & mask}, {WithTypeChar("B", t), exponent & mask}});
  }
  std::mt19937_64 random(5);
  ExpectRuns(items, Generate(items), valueSets, random);
}

// Powers inside other operations: nested either way, several in one expression (one copy
// of the routine for all), on computed bases and exponents, and beside saved values.
TEST_P(ExecutionInWidth, NestedAndSeveralPowers) {
  std::mt19937_64 random(7);
  for (const char* shape : {
           "A B ^ C ^",              // (A ^ B) ^ C
           "A B C ^ ^",              // A ^ (B ^ C)
           "A B ^ C D ^ +",          // two powers, the first saved
           "A B ^ C D ^ ^",          // a power of powers
           "A B + C D - ^",          // both computed: the base saved, the exponent in AX
           "A B + C ^",              // the base computed and saved
           "C A B + ^",              // the exponent computed
           "A B ^ C * D E ^ F ^ -",  // powers beside products
           "A 2 ^ B 2 ^ + C 2 ^ <",  // squares compared
           "A B / C ^ D E \\ ^",     // divisions as base and exponent
           "A ABS B -% ^ NOT",       // one-operand operators around a power
       }) {
    ExpectRuns(WithTypeChar(shape, GetParam()), random);
  }
}

// Comparisons whose 1 or 0 goes on into AND, OR, XOR and further comparisons.
TEST_P(ExecutionInWidth, ComparisonChainsJoinedByAndOr) {
  std::mt19937_64 random(11);
  for (const char* shape : {
           "A B < C D > AND",
           "A B = C D <> OR",
           "A B < B C < AND C D < AND",
           "A B > C D > OR E F = AND",
           "A B + C > D E - F < OR",
           "A B C + = D E F + <> XOR",
           "A B < C D < = E F > <>",
           "A B < C >",  // a comparison of a comparison
           "A B C < <",
           "A B = 1 =",
       }) {
    ExpectRuns(WithTypeChar(shape, GetParam()), random);
  }
}

// Values saved on the machine stack several deep, popped in the right order.
TEST_P(ExecutionInWidth, ValuesSavedOnTheMachineStack) {
  std::mt19937_64 random(13);
  for (const char* shape : {
           "A B + C D + *",
           "A B + C D + E F + * -",
           "A B - C D - E F - G H - - - -",
           "A B + C D + E F + G H + < > =",
           "A B * C D * E F * - -",
           "A B XOR C D XOR AND E F XOR OR",
           "A -% B -% C -% - -",
           "A ABS B ABS C ABS + +",
       }) {
    ExpectRuns(WithTypeChar(shape, GetParam()), random);
  }
}

// The examples the program is described by, typed as a user types them, through the
// whole pipeline.
TEST_F(Execution, WorkedExamples) {
  struct Case {
    const char* Line;
    const char* Items;  // the reverse Polish items the line gives
  };
  const Case kCases[] = {
      {"a%+b%*3%", "A% B% 3% * +"},
      {"A?/B?", "A? B? /"},
      {"A?*B?/C?", "A? B? * C? /"},
      {"A?<B?", "A? B? <"},
      {"A?<B?+C?", "A? B? C? + <"},
      {"A%^B%", "A% B% ^"},
      {"C%^(A%+B%)", "C% A% B% + ^"},
      {"(A%+B%)^C%", "A% B% + C% ^"},
      {"A&^B&", "A& B& ^"},
      {"A?^B?", "A? B? ^"},
      {"-A%^2%", "A% -% 2% ^"},
      {"A%-B%-C%", "A% B% - C% -"},
      {"A%-(B%-C%)", "A% B% C% - -"},
      {"(A%+B%)*(C%+D%)", "A% B% + C% D% + *"},
      {"A&/B&", "A& B& /"},
      {"A%\\B%", "A% B% \\"},
      {"A%+B%>C%", "A% B% + C% >"},
      {"A%>B%+C%", "A% B% C% + >"},
      {"A%=B%+C%", "A% B% C% + ="},
      {"A%+B%=C%+D%", "A% B% + C% D% + ="},
      {"A&<>B&", "A& B& <>"},
      {"A%<B% AND C%>D%", "A% B% < C% D% > AND"},
      {"A?=B? OR A?=C?", "A? B? = A? C? = OR"},
      {"ABS(A%-B%)", "A% B% - ABS"},
      {"A% + B% AND NOT C%", "A% B% + C% NOT AND"},
  };
  std::mt19937_64 random(17);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Line);
    CompilerState state;
    CompileExpression(c.Line, state);
    ASSERT_EQ(JoinList(state.RpnItems), c.Items);
    ASSERT_TRUE(state.Messages.empty());
    std::vector<Variables> valueSets;
    for (int i = 0; i < kValueSets; ++i)
      valueSets.push_back(RandomValues(c.Items, random));
    ExpectRuns(c.Items, std::string(state.OutputText.View()), valueSets, random);
  }
}

// Random well-typed expressions of up to five levels, a fixed seed for each width so that
// a failure comes back on the next run.
TEST_P(ExecutionInWidth, RandomExpressions) {
  constexpr int kExpressions = 250;
  std::mt19937_64 random(0x23 + static_cast<unsigned>(GetParam()));
  for (int i = 0; i < kExpressions; ++i) {
    std::string items;
    // A lone operand generates no code.
    while (items.find(' ') == std::string::npos)
      items = RandomExpression(GetParam(), 5, random);
    std::vector<Variables> valueSets;
    for (int j = 0; j < 6; ++j)
      valueSets.push_back(RandomValues(items, random));
    ExpectRuns(items, Generate(items), valueSets, random);
    if (HasFailure()) return;
  }
}

// The comparison above catches what it is there for: a wrong value, a machine stack left
// unbalanced, a variable written, a divide error that should not be, and one that is
// missing.
TEST_F(Execution, TheComparisonCatchesWrongCode) {
  struct Case {
    const char* Items;
    const char* Text;
    Variables Values;
  };
  const Case kCases[] = {
      {"A% B% +", "\r\n! MOV   AX, A%\r\n! ADD   AX, A%", {{"A%", 1}, {"B%", 2}}},
      {"A% B% +", "\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n! PUSH  AX", {{"A%", 1}, {"B%", 2}}},
      {"A% B% +", "\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n! MOV   B%, AX", {{"A%", 1}, {"B%", 2}}},
      {"A? B? /", "\r\n! MOV   AL, A?\r\n! DIV   AL, B?", {{"A?", 200}, {"B?", 1}}},
      {"A% B% /",
       "\r\n! MOV   AX, A%\r\n! MOV   BX, 1\r\n! CWD\r\n! IDIV  AX, BX",
       {{"A%", 1}, {"B%", 0}}},
  };
  std::mt19937_64 random(19);
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.Text));
    const AssembledCode code = assembler_.Assemble(c.Text);
    ASSERT_EQ(code.Error, "") << code.Source;
    // The byte division fails on the stale AH that a random AX leaves: some runs.
    bool caught = false;
    for (int i = 0; i < 8 && !caught; ++i)
      caught = !RunMatches(c.Items, code, c.Values, random);
    EXPECT_TRUE(caught);
  }
}

// Texts that are not code do not pass for it: messages, and lines that nasm refuses.
TEST_F(Execution, OnlyCodeIsAssembled) {
  for (const char* text : {"\r\n'Must have type character at end of varable !",
                           "\r\nError !:Varables must be of the same type", "\r\n",
                           "\r\n! CMP   AX, BL", "! MOV   AX, A%"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(assembler_.Assemble(text).Error, "");
  }
}

}  // namespace
}  // namespace exprasm::testing
