// The chunks from the reader through the workers to the writer. Workers compile the
// chunks side by side, each counting its ABS labels from 0; one thread writes them in
// input order, adding to each chunk's labels the labels of the chunks before it. A chunk
// with a line of megabytes is compiled by the writing thread itself as it writes it.
// A chunk whose compile begins once every chunk before it is compiled knows its first label
// number and is written as it stands, as every chunk is with one job.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/batch/batch_chunk.hpp"
#include "shell/batch/batch_writer.hpp"

namespace exprasm {

class ChunkPipeline {
 public:
  // `quiet`: the screen lines are left out.
  ChunkPipeline(int jobs, bool quiet, BatchWriter& writer, ChunkPool& pool)
      : writer_(writer), pool_(pool), jobs_(jobs < 1 ? 1 : jobs), quiet_(quiet) {
    longCompiler_->Quiet = quiet;
  }
  // Stops the threads; what is not written by then is not written.
  ~ChunkPipeline();
  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // Takes the chunk, and waits while too many are on their way. Throws what stopped the
  // writing, if anything did.
  void Submit(std::unique_ptr<BatchChunk> chunk);
  // Waits until every chunk taken so far is written; throws what stopped the writing.
  void Drain() { WaitForWriter(0); }
  // Whether a line of the chunks written so far was flagged.
  bool AnyFlagged();

 private:
  bool StartWriter();
  void StartWorker(std::size_t onTheirWay);
  void CompileWaiting();
  void WriteAtOnce(std::unique_ptr<BatchChunk> chunk);
  void Fail(std::exception_ptr failure);
  void WaitForWriter(std::size_t keep);
  void Work();
  void AdvanceKnownLabels();
  void WriteInOrder();
  void WriteChunk(BatchChunk& chunk);

  BatchWriter& writer_;
  ChunkPool& pool_;
  const int jobs_;
  const bool quiet_;
  // The writing thread's own: the labels written so far, a chunk's renumbered text, and
  // the compiler of long chunks.
  std::int64_t labelsWritten_ = 0;
  TextBuffer renumbered_;
  std::unique_ptr<LineCompiler> longCompiler_ = std::make_unique<LineCompiler>();
  // The reader's: the compiler of the chunks it compiles when no worker could be started,
  // and whether no writing thread could be, so that it writes them too.
  std::unique_ptr<LineCompiler> readerCompiler_;
  bool writesItself_ = false;

  // Shared under mutex_: the chunks on their way in input order (inFlight_: taken and not
  // yet written; waiting_: for a worker), each chunk's Compiled flag, the flag of the
  // chunks written, what stopped the writing, and stopping_.
  std::mutex mutex_;
  std::condition_variable workReady_;     // for the workers: a chunk waits, or stopping_
  std::condition_variable chunkDone_;     // for the writing thread: a chunk is compiled
  std::condition_variable chunkWritten_;  // for the reader: a chunk is written
  std::deque<std::unique_ptr<BatchChunk>> inFlight_;
  std::deque<BatchChunk*> waiting_;
  std::size_t bytesOnTheirWay_ = 0;  // the input of the chunks in inFlight_
  // Every chunk before the one numbered sequenceKnown_ is compiled, and they numbered
  // labelsKnown_ labels: a chunk whose compile begins there needs no renumbering. A speed
  // trick for one job, 5 110 against 5 388 instructions a line (callgrind).
  std::uint64_t nextSequence_ = 0;
  std::uint64_t sequenceKnown_ = 0;
  std::int64_t labelsKnown_ = 0;
  bool anyFlagged_ = false;
  std::exception_ptr writeFailure_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::thread writing_;
};

}  // namespace exprasm
