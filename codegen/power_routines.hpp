// The power routines that the power template calls, appended as text after the code
// of an expression that used "^".
#pragma once

#include "codegen/generator_context.hpp"

namespace exprasm {

// Appends the routine of `PowerType` (1 byte, 2 integer, 3 long), its lines as EmitLine
// gives them, behind the text so far; any other value appends nothing.
void AppendPowerRoutine(GeneratorContext& ctx, int PowerType);

}  // namespace exprasm
