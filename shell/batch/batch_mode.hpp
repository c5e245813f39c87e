// Batch mode: every line of the input files, or of standard input, is one expression,
// compiled as if typed and ended with Enter. The generated text goes to standard output exactly as
// in the interactive mode; what the screen would show goes to standard error as plain lines,
// followed by a line naming each message of a flagged line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exprasm {

struct BatchOptions {
  // How many lines are compiled at once; 0 for DefaultJobs().
  int Jobs = 0;
  // The files read in order as one run, "-" standing for standard input; none: standard
  // input alone.
  std::vector<std::string> Files;
  // The screen lines are left out: standard error holds only the named lines.
  bool Quiet = false;
};

// The cores the program may run on (at least 1).
int AvailableCores();

// The job count of a run without -j: every core but the one the writing of the output
// needs, when there are more than two; with two, both.
int DefaultJobs();

// Reads the files, or standard input, to their end and returns the exit status: 0 when
// no line was flagged and every file was read, 1 when a line was flagged, a file could
// not be read, or a run-time failure ended the run (its error report
// goes to standard error). A reader of standard output that has gone ends the program
// as SIGPIPE ends it.
int RunBatch(const BatchOptions& options);

// What batch mode makes of `input` without the descriptors: the bytes for standard
// output and the text for standard error are appended to `output` and `errors`. The
// input arrives in reads of `readBlock` bytes and is cut into chunks of about
// `chunkBytes` of whole lines, compiled by `jobs` workers. Returns whether a line was
// flagged. For the tests and the fuzzer, which compare the job counts.
bool CompileBatchText(std::string_view input, int jobs, std::size_t readBlock,
                      std::size_t chunkBytes, std::string& output, std::string& errors,
                      bool quiet = false);

}  // namespace exprasm
