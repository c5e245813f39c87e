// The program's last word on a run-time failure: the failure's code, and its name where
// the program knows it, printed at the cursor wherever the failure left it.
#pragma once

#include <string>

#include "platform/console.hpp"

namespace exprasm {

// Reports the failure `errorCode` on the screen. The caller then ends the program.
void ErrorReport(Console& screen, int errorCode);

// Writes the error report of the run-time failure `code` to standard error, for a mode
// without a screen, and returns the exit status that goes with it, 1.
int ReportFailureOnStandardError(int code);

// A number in the console's format: a blank for zero or more (else "-"), the digits, and one
// trailing blank. 61 gives " 61 ".
std::string FormatNumber(int value);

}  // namespace exprasm
