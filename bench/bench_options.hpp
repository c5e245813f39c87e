// What the benchmarks need to know of their surroundings: where the program under test is.
#pragma once

#include <string>

namespace exprasm::bench {

// The exprasm program of the build (--exprasm=PATH; by default "exprasm" beside the bench
// directory of the build).
const std::string& ProgramPath();

}  // namespace exprasm::bench
