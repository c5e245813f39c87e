// The compiler's built-in tables, loaded once for every input a fuzzer is given.
#pragma once

#include "shell/compile_expression.hpp"

namespace exprasm::fuzzing {

inline const CompilerTables& LoadedTables() {
  static const CompilerTables tables = [] {
    CompilerTables loaded;
    LoadCompilerTables(loaded);
    return loaded;
  }();
  return tables;
}

}  // namespace exprasm::fuzzing
