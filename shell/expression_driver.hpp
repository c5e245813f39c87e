// The driver of one expression: compiles the edited line, shows its tokens and reverse
// Polish items, writes the generated text to standard output and the clipboard, and waits
// for a key.
#pragma once

#include <string_view>

#include "shell/shell_state.hpp"

namespace exprasm {

// Processes the edited `line` (as typed, before upper-casing). A failing write to standard
// output throws RuntimeFailure.
void ProcessExpression(ShellState& state, ShellDevices& devices, std::string_view line);

}  // namespace exprasm
