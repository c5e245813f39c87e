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
  TypedTables tables;
  InitTypedTables(tables);
  struct Case {
    const char* Name;
    const TypedTable& Table;
    TypedTable Expected;
  };
  const Case kCases[] = {
      {"RegA", tables.RegA, {"", "AL", "AX", "EAX"}},
      {"RegB", tables.RegB, {"", "BL", "BX", "EBX"}},
      // A stack operation is never narrower than 16 bits.
      {"StackRegA", tables.StackRegA, {"", "AX", "AX", "EAX"}},
      {"StackRegB", tables.StackRegB, {"", "BX", "BX", "EBX"}},
      {"SignExtendOp", tables.SignExtendOp, {"", "! CBW", "! CWD", "! CDQ"}},
      {"PowerRoutine", tables.PowerRoutine, {"", "ByteExp", "IntegerExp", "LongExp"}},
      {"PushPattern", tables.PushPattern, {"", "PUSH AX?", "PUSH EX%", "PUSH EAX&"}},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.Table, c.Expected) << c.Name;
}

}  // namespace
}  // namespace exprasm
