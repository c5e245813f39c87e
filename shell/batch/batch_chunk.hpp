// A run of whole input lines, and what compiling them gave, on its way from the reader
// through a worker to the writer.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch/abs_labels.hpp"
#include "shell/batch/batch_line.hpp"
#include "shell/batch/line_sink.hpp"

namespace exprasm {

struct BatchChunk {
  // Whole lines, each ended by LF (the last line of the input perhaps not); a TextBuffer,
  // so that the room of a read is not filled before the read fills it.
  TextBuffer Input;
  std::int64_t FirstLine = 1;
  // The name of the input the lines come from, as the named lines show it; it outlives the
  // run.
  std::string_view Source;
  // The input is kLongInput or more: it holds a line of megabytes, which the writing thread
  // compiles itself, once every chunk before it is written, and writes as it is generated,
  // so that its text never stands whole in memory.
  bool Long = false;

  // What a worker's compile gave. Its ABS labels go on from LabelBase: the labels of the
  // chunks before it, when they were known as its compile began; else 0, and their places
  // are noted for the writer to shift them.
  TextBuffer Output;
  TextBuffer Errors;
  std::vector<LabelPlace> Labels;
  std::int64_t LabelBase = 0;
  std::int64_t AbsUsed = 0;  // the labels the chunk numbered
  bool Flagged = false;
  std::exception_ptr Failure;  // what stopped the compile
  // Guarded by the pipeline's mutex: the chunk's place in the input, and whether it is
  // compiled.
  std::uint64_t Sequence = 0;
  bool Compiled = false;
  std::size_t InputBytes = 0;  // what the chunk counts among the bytes on their way

  // Empties the chunk for new input; its storage stays.
  void Reset();
};

// Chunks whose storage is kept: a written chunk comes back here and the reader fills it
// again, so that the workers append to memory that is already mapped. Fresh buffers for
// every chunk took 500 000 generated lines on 15 cores 200 ms instead of 170 ms.
class ChunkPool {
 public:
  std::unique_ptr<BatchChunk> Take();
  // Keeps the chunk's storage unless a long line made it large.
  void Give(std::unique_ptr<BatchChunk> chunk);

 private:
  std::mutex mutex_;  // the reader takes, the writer gives
  std::vector<std::unique_ptr<BatchChunk>> spare_;
};

// Compiles every line of the chunk's input into `sink`, numbering them from FirstLine (a
// byte-order mark at the start of the input skipped),
// with the ABS count of `compiling` going on; releases the input at the end. Returns
// whether a line was flagged.
bool CompileChunkLines(LineCompiler& compiling, BatchChunk& chunk, LineSink& sink);

// Compiles the chunk into its own buffers, its ABS labels going on from `labelBase`, or
// from 0 with their places noted when the labels before it are not known; what stops the
// compile is kept in Failure.
void CompileChunk(LineCompiler& compiling, BatchChunk& chunk,
                  std::optional<std::int64_t> labelBase);

}  // namespace exprasm
