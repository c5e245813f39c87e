// Batch mode: every line of standard input is one expression, compiled as if typed and
// ended with Enter. The generated text goes to standard output exactly as in the
// interactive mode; what the screen would show goes to standard error as plain lines,
// followed by a line naming each message of a flagged line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exprasm {

struct BatchOptions {
  // How many lines are compiled at once; 0 for DefaultJobs().
  int Jobs = 0;
};

// The cores the program may run on (at least 1).
int AvailableCores();

// The job count of a run without -j: every core but the one the writing of the output
// needs, when there are more than two; with two, both.
int DefaultJobs();

// Reads standard input to its end and returns the exit status: 0 when no line was
// flagged, 1 when one was or when a run-time failure ended the run (its error report
// goes to standard error). A reader of standard output that has gone ends the program
// as SIGPIPE ends it.
int RunBatch(const BatchOptions& options);

// What batch mode makes of `input` without the descriptors: the bytes for standard
// output and the text for standard error are appended to `output` and `errors`. The
// input arrives in reads of `readBlock` bytes and is cut into chunks of about
// `chunkBytes` of whole lines, compiled by `jobs` workers. Returns whether a line was
// flagged. For the tests and the fuzzer, which compare the job counts.
bool CompileBatchText(std::string_view input, int jobs, std::size_t readBlock,
                      std::size_t chunkBytes, std::string& output, std::string& errors);

}  // namespace exprasm
