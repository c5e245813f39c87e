// The type model: the typed tables that turn a type into register names, instruction
// texts, routine names and stack markers.
#include "codegen/type_model.hpp"

namespace exprasm {

void InitTypedTables(TypedTables& tables) {
  tables = kTypedTables;
}

}  // namespace exprasm
