// The type model: an operand's type is its last character, and the seven typed tables
// turn a type into register names, instruction texts, routine names and stack markers.
#include "codegen/type_model.hpp"

namespace exprasm {

namespace {

// One row per table, entries 1 (byte), 2 (integer), 3 (long); entry 0 stays empty.
struct TableRow {
  TypedTable TypedTables::*Table;
  std::string_view Byte, Integer, Long;
};

// The PushPattern texts are stack markers, never emitted; "PUSH EX%" is such a marker
// like the others, and each ends with its type character so that TypeIndexOf reads it.
constexpr TableRow kTableRows[] = {
    {&TypedTables::RegA, "AL", "AX", "EAX"},
    {&TypedTables::RegB, "BL", "BX", "EBX"},
    {&TypedTables::StackRegA, "AX", "AX", "EAX"},
    {&TypedTables::StackRegB, "BX", "BX", "EBX"},
    {&TypedTables::SignExtendOp, "! CBW", "! CWD", "! CDQ"},
    {&TypedTables::PowerRoutine, "ByteExp", "IntegerExp", "LongExp"},
    {&TypedTables::PushPattern, "PUSH AX?", "PUSH EX%", "PUSH EAX&"},
};

}  // namespace

void InitTypedTables(TypedTables& tables) {
  for (const TableRow& row : kTableRows) {
    TypedTable& table = tables.*row.Table;
    table[kUntyped].clear();
    table[kByte] = row.Byte;
    table[kInteger] = row.Integer;
    table[kLong] = row.Long;
  }
}

}  // namespace exprasm
