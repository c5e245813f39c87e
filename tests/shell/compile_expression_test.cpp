// The one-line compiler: an edited line in, upper-cased with its end mark, through the
// front end and the generator, and the generated text out; state reused from line to line.
#include "shell/compile_expression.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frontend/upper_case.hpp"
#include "tests/codegen/generator_fixture.hpp"

namespace exprasm::testing {
namespace {

std::string JoinList(const TextList& list) {
  std::string line;
  for (int i = 1; i <= list.Count(); ++i) {
    if (i > 1) line += ' ';
    line.append(list.At(i));
  }
  return line;
}

class ExpressionCompiler : public ::testing::Test {
 protected:
  CompilerState state_;
};

TEST_F(ExpressionCompiler, CompilesTheRoadOfOneExpression) {
  CompileExpression("a%+b%*3%", state_);
  EXPECT_EQ(state_.ExprText, "A%+B%*3%:");
  EXPECT_EQ(JoinList(state_.Tokens), "A% + B% * 3% :");
  EXPECT_EQ(JoinList(state_.RpnItems), "A% B% 3% * +");
  EXPECT_EQ(state_.OutputText,
            "\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%"
            "\r\n! ADD   AX, BX");
  EXPECT_FALSE(state_.ExprError);
  EXPECT_TRUE(state_.ScreenMessages.empty());
}

TEST_F(ExpressionCompiler, CompilesLines) {
  struct Case {
    const char* Line;
    Lines Output;
    bool ExprError;
    std::vector<std::string> Screen{};
  };
  const Case kCases[] = {
      // NOT takes one operand: the sum is saved in front of it.
      {"A% + B% AND NOT C%",
       {"! MOV   AX, A%", "! ADD   AX, B%", "! PUSH  AX", "! MOV  AX, C%", "! NOT   AX",
        "! MOV   BX, AX", "! POP   AX", "! AND   AX, BX"},
       false},
      {"(a% + b%) * 3%", {"! MOV   AX, A%", "! ADD   AX, B%", "! IMUL  AX, 3%"}, false},
      {"a% = b% or c% < d%",
       {"! MOV   AX, A%", "! CMP   AX, B%", "! SETE  AL", "! MOV   AH, 0", "! PUSH  AX",
        "! MOV   AX, C%", "! CMP   AX, D%", "! SETL  AL", "! MOV   AH, 0", "! MOV   BX, AX",
        "! POP   AX", "! OR    AX, BX"},
       false},
      {"-a% ^ 2%",
       With({"! MOV  AX, A%", "! NEG   AX", "! PUSH  AX", "! PUSH  2%", "! CALL  IntegerExp"},
            kIntegerRoutine),
       false},
      {"abs(x&) - 1&",
       {"! MOV  EAX, X&", "! CMP  EAX,0", "! JG  AbsDone1", "! NEG  EAX",
        "AbsDone1:", "! SUB   EAX, 1&"},
       false},
      {"a% + b&", {}, false, {"Error !:Varables must be of the same type"}},
      // An unmatched ")" is flagged when the first operator item is dispatched ...
      {"A% + B%)", {"Error in Expression", "! MOV   AX, A%", "! ADD   AX, B%"}, true},
      // ... and not at all when there is none.
      {"A%)", {"Error in Expression"}, false},
      {"", {}, false},
      {"a%", {}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Line);
    CompilerState state;
    CompileExpression(c.Line, state);
    EXPECT_EQ(LinesOf(state.OutputText), c.Output);
    EXPECT_EQ(state.OutputText, TextOf(c.Output));
    EXPECT_EQ(state.ExprError, c.ExprError);
    EXPECT_EQ(TextsOf(state.ScreenMessages), c.Screen);
  }
}

// Every message of an expression is noted in order, without the comment mark, whether it
// went into the text or onto the screen, with the place in the line of the operator whose
// template wrote it or of the unmatched ")"; this is what batch mode names line by line.
TEST_F(ExpressionCompiler, NotesEveryMessageInOrderWithItsPlace) {
  using Noted = std::pair<std::string, std::size_t>;
  struct Case {
    const char* Line;
    std::vector<Noted> Messages;
  };
  const std::string kMismatch = "Error !:Varables must be of the same type";
  const std::string kUntyped = "Must have type character at end of varable !";
  const std::string kUnmatched = "Error in Expression";
  const Case kCases[] = {
      {"a% + b% * 3%", {}},
      {"a% + b&", {{kMismatch, 3}}},
      {"a% ^ b&", {{kMismatch, 3}}},
      {"a% < b&", {{kMismatch, 3}}},
      {"a%<>b&", {{kMismatch, 2}}},
      {"a + b", {{kUntyped, 2}}},
      {"a < b", {{kUntyped, 2}}},
      {"a$ ^ b$", {{"Must be a Numeric Varable !", 3}}},
      {"-a$", {{"Error ! Must be a Numeric Varable.", 0}}},
      {"(-a$)", {{"Error ! Must be a Numeric Varable.", 1}}},
      {"abs(a$)", {{"Error ! Must be a Numeric Varable.", 0}}},
      {"a$ + b$", {}},
      {"a%))", {{kUnmatched, 2}, {kUnmatched, 3}}},
      // Refused operators leave their operands behind: "-" meets b& and c, "+" then c and d.
      {"(a% + b&)) - c + d", {{kUnmatched, 9}, {kMismatch, 4}, {kMismatch, 11}, {kUntyped, 15}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Line);
    CompileExpression(c.Line, state_);
    std::vector<Noted> noted;
    ForEachMessage(
        state_, [&](std::string_view text, std::size_t place) { noted.emplace_back(text, place); });
    EXPECT_EQ(noted, c.Messages);
  }
}

TEST_F(ExpressionCompiler, UpperCasesLettersAndTheSevenCodePageLetters) {
  struct Case {
    unsigned char In, Out;
  };
  const Case kCases[] = {
      {'a', 'A'},
      {'m', 'M'},
      {'z', 'Z'},
      {'A', 'A'},
      {'%', '%'},
      {'0', '0'},
      {'{', '{'},
      {'`', '`'},
      {132, 142},
      {148, 153},
      {129, 154},
      {130, 144},
      {164, 165},
      {134, 143},
      {135, 128},
      // Capitals and other letters of the code page stay as they are.
      {142, 142},
      {153, 153},
      {128, 128},
      {160, 160},
      {131, 131},
      {255, 255},
      {0, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(static_cast<unsigned char>(UpperCaseByte(static_cast<char>(c.In))), c.Out)
        << static_cast<int>(c.In);
  }
  CompileExpression("\x84x\x94 + \x81\x82\xa4\x86\x87 ", state_);
  EXPECT_EQ(state_.ExprText, "\x8eX\x99 + \x9a\x90\xa5\x8f\x80 :");
}

// A second compile from reused state gives the same bytes as one from fresh state;
// only the ABS labels go on counting over the run.
TEST_F(ExpressionCompiler, ReusedStateGivesTheSameTextAsFreshState) {
  const char* const kLines[] = {
      "a% ^ b% ^ c%",
      "x? + y?",
      "a% + b%)",
      "abs(a%) + abs(b%)",
      "(a& + b&) * (c& - d&)",
      "a% + b&",
      "not a% xor b% - c%",
      "-(a? - b?) \\ 2?",
      "a% ^ b% ^ c%",
      "abs(a%) + abs(b%)",
      "",
      "x? + y?",
  };
  CompilerState reused;
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    CompilerState fresh;
    fresh.Generator.AbsLabelCount = reused.Generator.AbsLabelCount;
    CompileExpression(line, reused);
    CompileExpression(line, fresh);
    EXPECT_EQ(reused.ExprText, fresh.ExprText);
    EXPECT_EQ(reused.OutputText, fresh.OutputText);
    EXPECT_EQ(reused.ExprError, fresh.ExprError);
    EXPECT_EQ(reused.ScreenMessages, fresh.ScreenMessages);
    EXPECT_EQ(JoinList(reused.RpnItems), JoinList(fresh.RpnItems));
  }
  EXPECT_EQ(reused.Generator.AbsLabelCount, 4);
}

TEST_F(ExpressionCompiler, NumbersAbsLabelsOverTheRun) {
  CompileExpression("abs(a%)", state_);
  CompileExpression("abs(b&)", state_);
  EXPECT_EQ(LinesOf(state_.OutputText),
            (Lines{"! MOV  EAX, B&", "! CMP  EAX,0", "! JG  AbsDone2", "! NEG  EAX", "AbsDone2:"}));
}

// No capacity limit: thousands of tokens, and an operand stack thousands deep.
TEST_F(ExpressionCompiler, CompilesVeryLongExpressions) {
  constexpr int kTerms = 3000;

  std::string sum = "a%";
  for (int i = 1; i < kTerms; ++i)
    sum += "+b%";
  CompileExpression(sum, state_);
  EXPECT_EQ(state_.Tokens.Count(), 2 * kTerms);
  Lines added = {"! MOV   AX, A%"};
  added.insert(added.end(), kTerms - 1, "! ADD   AX, B%");
  EXPECT_EQ(state_.OutputText, TextOf(added));

  // a% - (a% - (a% - ...)): every operand waits on OperandStack until the ")" run.
  std::string nested;
  for (int i = 1; i < kTerms; ++i)
    nested += "a%-(";
  nested += "b%" + std::string(kTerms - 1, ')');
  CompileExpression(nested, state_);
  EXPECT_EQ(state_.RpnItems.Count(), 2 * kTerms - 1);
  Lines subtracted = {"! MOV   AX, A%", "! SUB   AX, B%"};
  for (int i = 2; i < kTerms; ++i) {
    subtracted.insert(subtracted.end(), {"! MOV   BX, AX", "! MOV   AX, A%", "! SUB   AX, BX"});
  }
  EXPECT_EQ(state_.OutputText, TextOf(subtracted));
  EXPECT_FALSE(state_.ExprError);
}

// Takes what the generation hands on, piece by piece.
struct PieceDrain final : OutputDrain {
  std::vector<std::string> Pieces;
  void Take(std::string_view text) override { Pieces.emplace_back(text); }
};

// With a drain the text goes out in pieces while it is generated, and what is left stays
// in the text: in order, they are the text of a compile without a drain, the lines of the
// unmatched ")" first (they too are handed on as they are made) and the power routine last.
TEST_F(ExpressionCompiler, HandsALongTextToItsDrainAsItIsGenerated) {
  std::string generated = ")abs(a%)";
  while (generated.size() < 300000)
    generated += "+b%^c%-abs(d%)";
  for (const std::string& line : {generated, std::string(200000, ')') + "a%^b%"}) {
    SCOPED_TRACE(line.substr(0, 20));
    state_.Generator.AbsLabelCount = 0;  // as in the fresh state compiled below
    CompileExpression(line, state_);
    const std::string whole(state_.OutputText.View());
    ASSERT_GT(whole.size(), 3 * kDrainBytes);
    ASSERT_TRUE(whole.starts_with(kRpnErrorLine));
    ASSERT_TRUE(whole.ends_with("IntegerExpEnd:"));

    CompilerState drained;
    PieceDrain drain;
    TextBuffer rest;
    CompileExpression(line, drained, rest, &drain);
    ASSERT_GE(drain.Pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : drain.Pieces) {
      // A piece goes as soon as the gathered lines of an expression bring the text there.
      EXPECT_GE(piece.size(), kDrainBytes);
      EXPECT_LT(piece.size(), kDrainBytes + 4096);
      joined += piece;
    }
    EXPECT_LT(rest.size(), kDrainBytes);
    EXPECT_TRUE(joined + std::string(rest.View()) == whole);
    EXPECT_EQ(drained.Messages, state_.Messages);
    EXPECT_EQ(drained.Generator.AbsLabelCount, state_.Generator.AbsLabelCount);
    EXPECT_EQ(drained.Rpn.UnmatchedPlaces, state_.Rpn.UnmatchedPlaces);
  }

  // A short text never reaches the drain.
  PieceDrain unused;
  CompilerState drained;
  TextBuffer rest;
  CompileExpression("abs(a%)+b%^c%", drained, rest, &unused);
  EXPECT_TRUE(unused.Pieces.empty());
  EXPECT_NE(rest.View().find("! CALL  IntegerExp"), std::string::npos);
}

// A line whose items take the tokens' room compiles to the same text, items and messages,
// and leaves no tokens behind: their storage is the items'.
TEST_F(ExpressionCompiler, ItemsOverTheTokensAreTheItemsBesideThem) {
  for (const std::string line : {"a%+b%*3%", ")-a%+(b&-c%)^2%,abs(d?", "not a+b%+c&=d$"}) {
    SCOPED_TRACE(line);
    CompileExpression(line, state_);

    CompilerState over;
    ReadExpression(line, over);
    const TextPiece* const tokens = over.Tokens.Entries.data();
    TextBuffer text;
    CompileTokens(over, text, nullptr, ItemRoom::kOverTokens);
    EXPECT_EQ(text, state_.OutputText.View());
    EXPECT_EQ(JoinList(over.RpnItems), JoinList(state_.RpnItems));
    EXPECT_EQ(over.RpnItems.Entries.data(), tokens);
    EXPECT_EQ(over.Tokens.Count(), 0);
    EXPECT_EQ(over.Tokens.Entries.capacity(), 0u) << "the tokens keep no room of their own";
    EXPECT_EQ(over.Messages, state_.Messages);
    EXPECT_EQ(over.ScreenMessages, state_.ScreenMessages);
    EXPECT_EQ(over.ExprError, state_.ExprError);
  }
}

}  // namespace
}  // namespace exprasm::testing
