// Test helpers for the code generator: reverse Polish items written as one line of
// texts separated by blanks, a generated text written as its lines, and a fixture that
// walks items with GenerateCode over state that lives as long as the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.hpp"
#include "codegen/generator_context.hpp"
#include "codegen/operand_stack.hpp"
#include "shell/compile_expression.hpp"
#include "tests/support/list_text.hpp"

namespace exprasm::testing {

using Lines = std::vector<std::string>;

// The generated text of `lines`: CR LF before every line, nothing after the last.
inline std::string TextOf(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += "\r\n" + line;
  return text;
}

// The lines of a generated text; a text that does not start with CR LF yields a first
// line marked "<no CR LF>", so that a missing line break shows in the comparison.
inline Lines LinesOf(std::string_view text) {
  Lines lines;
  if (text.empty()) return lines;
  if (!text.starts_with("\r\n")) lines.push_back("<no CR LF>");
  std::size_t start = text.starts_with("\r\n") ? 2 : 0;
  while (true) {
    const std::size_t end = text.find("\r\n", start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return lines;
}

// The state of the accumulator after a walk: free, busy or pending, and kFreePending
// for a pending flag left set while the accumulator is free.
enum class Acc { kFree, kBusy, kPending, kFreePending };

inline Acc AccOf(const GeneratorState& state) {
  if (state.AccBusy == 0) return state.PendingOperand == 1 ? Acc::kFreePending : Acc::kFree;
  return state.PendingOperand == 1 ? Acc::kPending : Acc::kBusy;
}

inline std::ostream& operator<<(std::ostream& out, Acc acc) {
  const char* const kNames[] = {"free", "busy", "pending", "free with PendingOperand 1"};
  return out << kNames[static_cast<int>(acc)];
}

// One walk of reverse Polish items and everything it leaves behind.
struct WalkCase {
  const char* Items;
  Lines Output;                       // every generated line, in order
  std::vector<std::string> Stack;     // OperandStack from the bottom after the walk
  Acc State;                          // the accumulator after the walk
  std::vector<std::string> Screen{};  // messages for the screen
};

class GeneratorTest : public ::testing::Test {
 protected:
  // One generation, as the driver of an expression runs it: fresh outputs, the
  // generator state kept from the previous walk.
  void Generate(std::string_view items, bool RpnFailed = false) {
    output_.clear();
    screen_.clear();
    messages_.clear();
    exprError_ = false;
    const TextList RpnItems = ListOf(line_.Assign(items).Text());
    GeneratorContext ctx = Context(RpnFailed);
    GenerateCode(ctx, line_.View(), RpnItems.Pieces());
  }

  std::vector<std::string> Stack() const {
    std::vector<std::string> texts;
    for (const OperandEntry entry : state_.OperandStack)
      texts.emplace_back(EntryText(state_, entry));
    return texts;
  }

  // Walks the case's items from a fresh generator state and checks all it leaves.
  void ExpectWalk(const WalkCase& c) {
    SCOPED_TRACE(c.Items);
    state_ = GeneratorState{};
    Generate(c.Items);
    EXPECT_EQ(LinesOf(output_), c.Output);
    EXPECT_EQ(output_, TextOf(c.Output));
    EXPECT_EQ(Stack(), c.Stack);
    EXPECT_EQ(AccOf(state_), c.State);
    EXPECT_EQ(TextsOf(screen_), c.Screen);
    EXPECT_FALSE(exprError_);
  }

  // A context over the fixture's state, for calling a template directly on a stack
  // prepared by the test.
  GeneratorContext Context(bool RpnFailed = false) {
    return {state_, output_, screen_, messages_, RpnFailed, exprError_};
  }
  // The entries are pieces of a line, which the fixture keeps.
  void SetStack(const std::vector<std::string>& entries) {
    state_ = GeneratorState{};
    std::string line;
    for (const std::string& entry : entries)
      line += entry + ' ';
    state_.Line = stackLine_.Assign(line);
    std::uint32_t start = 0;
    for (const std::string& entry : entries) {
      const auto length = static_cast<std::uint32_t>(entry.size());
      PushOperand(state_, OperandEntry::Piece(start, length));
      start += length + 1;
    }
  }

  PaddedLine line_;       // the items of Generate
  PaddedLine stackLine_;  // the entries of SetStack
  GeneratorState state_;
  TextBuffer output_;
  bool exprError_ = false;
  std::vector<Message> screen_;
  std::vector<PlacedMessage> messages_;
};

inline const char kTypeMismatch[] = "Error !:Varables must be of the same type";
inline const char kUntypedComment[] = "'Must have type character at end of varable !";

// The power routines as the generated text carries them after an expression.
// clang-format off
inline const Lines kByteRoutine = {
    "! JMP  ByteExpEnd",
    "ByteExp:",
    "! PUSH BP",
    "! MOV  BP,SP",
    "! MOV  CX,[BP + 6]",
    "! MOV  BX,[BP + 8]",
    "! MOV  CH,0",
    "! MOV  AX,1",
    "ByteExp1:",
    "! OR   CX,CX",
    "! JZ   ByteExp3",
    "! SHR  CX,1",
    "! JNC  ByteExp2",
    "! IMUL AX,BX",
    "ByteExp2:",
    "! IMUL BX,BX",
    "! JMP  ByteExp1",
    "ByteExp3:",
    "! POP  BP",
    "! RETF 4",
    "ByteExpEnd:",
};
inline const Lines kIntegerRoutine = {
    "! JMP  IntegerExpEnd",
    "IntegerExp:",
    "! PUSH BP",
    "! MOV  BP,SP",
    "! MOV  CX,[BP + 6]",
    "! MOV  BX,[BP + 8]",
    "! MOV  AX,1",
    "! OR   CX,CX",
    "! JNS  IntegerExp1",
    "! NEG  CX",
    "! CMP  BX,1",
    "! JE   IntegerExp1",
    "! CMP  BX,-1",
    "! JE   IntegerExp1",
    "! XOR  AX,AX",
    "! JMP  IntegerExp3",
    "IntegerExp1:",
    "! OR   CX,CX",
    "! JZ   IntegerExp3",
    "! SHR  CX,1",
    "! JNC  IntegerExp2",
    "! IMUL AX,BX",
    "IntegerExp2:",
    "! IMUL BX,BX",
    "! JMP  IntegerExp1",
    "IntegerExp3:",
    "! POP  BP",
    "! RETF 4",
    "IntegerExpEnd:",
};
inline const Lines kLongRoutine = {
    "! JMP  LongExpEnd",
    "LongExp:",
    "! PUSH EBP",
    "! MOV  EBP,ESP",
    "! MOV  ECX,[EBP + 8]",
    "! MOV  EBX,[EBP + 12]",
    "! MOV  EAX,1",
    "! OR   ECX,ECX",
    "! JNS  LongExp1",
    "! NEG  ECX",
    "! CMP  EBX,1",
    "! JE   LongExp1",
    "! CMP  EBX,-1",
    "! JE   LongExp1",
    "! XOR  EAX,EAX",
    "! JMP  LongExp3",
    "LongExp1:",
    "! OR   ECX,ECX",
    "! JZ   LongExp3",
    "! SHR  ECX,1",
    "! JNC  LongExp2",
    "! IMUL EAX,EBX",
    "LongExp2:",
    "! IMUL EBX,EBX",
    "! JMP  LongExp1",
    "LongExp3:",
    "! POP  EBP",
    "! RETF 8",
    "LongExpEnd:",
};
// clang-format on

// `lines` followed by `routine`.
inline Lines With(Lines lines, const Lines& routine) {
  lines.insert(lines.end(), routine.begin(), routine.end());
  return lines;
}

}  // namespace exprasm::testing
