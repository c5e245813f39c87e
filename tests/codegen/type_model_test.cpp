// The type model: the type of a text is its last character, and the typed tables give
// the register names and texts of each width.
#include "codegen/type_model.hpp"

#include <gtest/gtest.h>

namespace exprasm {
namespace {

TEST(TypeIndexOf, OnlyTheLastCharacterCounts) {
  struct Case {
    const char* Text;
    int Type;
  };
  const Case kCases[] = {
      {"A", kUntyped},
      {"5", kUntyped},
      {"A$", kString},
      {"B?", kByte},
      {"C&", kLong},
      {"5%", kInteger},
      {"X%?", kByte},
      {"%X", kUntyped},
      {"PUSH EX%", kInteger},
      {"PUSH AX?", kByte},
      {"PUSH EAX&", kLong},
      {"^AL?", kByte},
      {"^EAX&", kLong},
      {"^", kUntyped},
      {"^B", kUntyped},
      {"3.5E2#", kUntyped},
      // The empty text is found at the first position of "?%&$".
      {"", kByte},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(TypeIndexOf(c.Text), c.Type) << '"' << c.Text << '"';
}

TEST(TypedTables, HoldTheTextsOfEachWidthAndNothingForUntyped) {
  struct Case {
    const char* Name;
    PaddedPiece (*Table)(int);
    std::array<std::string_view, 4> Expected;
  };
  const Case kCases[] = {
      {"RegA", RegA, {"", "AL", "AX", "EAX"}},
      {"RegB", RegB, {"", "BL", "BX", "EBX"}},
      // A stack operation is never narrower than 16 bits.
      {"StackRegA", StackRegA, {"", "AX", "AX", "EAX"}},
      {"StackRegB", StackRegB, {"", "BX", "BX", "EBX"}},
      {"SignExtendOp", SignExtendOp, {"", "! CBW", "! CWD", "! CDQ"}},
      {"PowerRoutine", PowerRoutine, {"", "ByteExp", "IntegerExp", "LongExp"}},
      {"PushPattern", PushPattern, {"", "PUSH AX?", "PUSH EX%", "PUSH EAX&"}},
  };
  for (const Case& c : kCases) {
    for (int t = kUntyped; t <= kLong; ++t)
      EXPECT_EQ(c.Table(t), c.Expected[static_cast<std::size_t>(t)]) << c.Name << " " << t;
    // A string, or any type outside the tables, reads the empty entry.
    EXPECT_EQ(c.Table(kString), "") << c.Name;
    EXPECT_EQ(c.Table(-1), "") << c.Name;
  }
}

}  // namespace
}  // namespace exprasm
