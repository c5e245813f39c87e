// Descriptors that the platform opens for itself (the terminal, its event pipe, the pipe to a
// clipboard tool) stay clear of 0, 1 and 2: those belong to the program's standard streams
// even while they are closed, so that `exprasm >&-` finds standard output closed and its
// first write fails as the error report says, instead of writing on the terminal.
#pragma once

namespace exprasm {

// `fd` itself when it is above 2 (or negative); otherwise a duplicate above 2, with `fd`
// closed. The result is close-on-exec; -1 with errno set when no duplicate could be made.
int MoveAboveStandardStreams(int fd);

}  // namespace exprasm
