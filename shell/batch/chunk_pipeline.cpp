// The threads of batch mode: the reader's (the caller's), the workers and the writer.
#include "shell/batch/chunk_pipeline.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "platform/runtime_failure.hpp"

namespace exprasm {

namespace {

// Chunks waiting for a worker or for the writer, per worker: enough to keep every worker
// busy while the writer waits for the oldest, without holding the whole input.
constexpr std::size_t kChunksPerJob = 2;
// And never more than this many, whatever the job count: their results wait in memory.
constexpr std::size_t kMostChunksOnTheirWay = 128;
// Nor more input than this, unless one chunk holds more: a line of one shape gives some
// 100 bytes of results for a byte, so 100 lines of ")" just under a megabyte, which are not
// long ones, took 2.7 GB with 14 jobs and 9.3 GB with 64 where one job took 164 MB; now
// 427 and 467 MB. 40 MB of short lines take as long as before.
constexpr std::size_t kMostBytesOnTheirWay = std::size_t{2} << 20;
// A compiler keeps the storage of the longest line it compiled, some 40 bytes for a byte.
// After a chunk of more input than short lines make, whose line was long, it starts afresh,
// so that every worker does not keep a long line's storage.
constexpr std::size_t kMostShortChunk = std::size_t{512} * 1024;

std::unique_ptr<LineCompiler> FreshCompiler(bool quiet) {
  auto compiling = std::make_unique<LineCompiler>();
  compiling->Quiet = quiet;
  return compiling;
}

// The writer as the sink of a long chunk's lines: each line's text goes out as it is
// generated, and its screen lines in blocks.
class WriterSink final : public LineSink, public OutputDrain {
 public:
  explicit WriterSink(BatchWriter& writer) : writer_(writer) {}
  TextBuffer& OutputText() override { return output_; }
  OutputDrain* Drain() override { return this; }
  void Take(std::string_view text) override { writer_.WriteOutput(text); }
  void OutputDone(std::size_t /*lineStart*/, bool /*labels*/) override {
    writer_.WriteOutput(output_);
    output_.clear();
  }
  TextBuffer& ErrorText() override { return errors_; }
  std::size_t ErrorBlock() const override { return kErrorBlock; }
  void ErrorTextFull() override { Finish(); }
  void Finish() {
    writer_.WriteErrors(errors_);
    errors_.clear();
  }

 private:
  BatchWriter& writer_;
  TextBuffer output_;
  TextBuffer errors_;
};

}  // namespace

ChunkPipeline::~ChunkPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  chunkDone_.notify_all();
  if (writing_.joinable()) writing_.join();
  for (std::thread& worker : workers_)
    worker.join();
}

void ChunkPipeline::Submit(std::unique_ptr<BatchChunk> chunk) {
  if (writesItself_ || !StartWriter()) {
    WriteAtOnce(std::move(chunk));
    return;
  }
  std::size_t onTheirWay = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writeFailure_) std::rethrow_exception(writeFailure_);
    chunk->Sequence = nextSequence_++;
    chunk->InputBytes = chunk->Input.size();
    bytesOnTheirWay_ += chunk->InputBytes;
    if (!chunk->Long) waiting_.push_back(chunk.get());
    inFlight_.push_back(std::move(chunk));
    onTheirWay = inFlight_.size();
  }
  workReady_.notify_one();
  chunkDone_.notify_one();  // a long chunk is the writer's at once
  StartWorker(onTheirWay);
  if (workers_.empty()) CompileWaiting();
  WaitForWriter(std::min(kChunksPerJob * static_cast<std::size_t>(jobs_), kMostChunksOnTheirWay));
}

bool ChunkPipeline::AnyFlagged() {
  std::lock_guard<std::mutex> lock(mutex_);
  return anyFlagged_;
}

// The writing thread is started with the first chunk. When it cannot be (no thread or no
// memory for one), the reader compiles and writes every chunk itself, as one job.
bool ChunkPipeline::StartWriter() {
  if (writing_.joinable()) return true;
  try {
    writing_ = std::thread([this] { WriteInOrder(); });
    return true;
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  writesItself_ = true;
  return false;
}

// A worker is started for each chunk on its way, up to the job count: a short input starts
// no more threads than it has chunks. A thread that cannot be started means one job fewer;
// without any worker the reader compiles the chunks.
void ChunkPipeline::StartWorker(std::size_t onTheirWay) {
  if (workers_.size() >= static_cast<std::size_t>(jobs_) || workers_.size() >= onTheirWay) return;
  try {
    workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

// The reader as the one worker: compiles the chunks that wait, in order.
void ChunkPipeline::CompileWaiting() {
  if (!readerCompiler_) readerCompiler_ = FreshCompiler(quiet_);
  for (;;) {
    BatchChunk* chunk = nullptr;
    std::optional<std::int64_t> labelBase;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (waiting_.empty()) return;
      chunk = waiting_.front();
      waiting_.pop_front();
      if (chunk->Sequence == sequenceKnown_) labelBase = labelsKnown_;
    }
    const bool large = chunk->Input.size() > kMostShortChunk;
    CompileChunk(*readerCompiler_, *chunk, labelBase);
    if (large) readerCompiler_ = FreshCompiler(quiet_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunk->Compiled = true;
      AdvanceKnownLabels();
    }
    chunkDone_.notify_one();
  }
}

// Without a writing thread: the chunk compiled, as one job does, and written at once.
void ChunkPipeline::WriteAtOnce(std::unique_ptr<BatchChunk> chunk) {
  if (!chunk->Long) {
    if (!readerCompiler_) readerCompiler_ = FreshCompiler(quiet_);
    const bool large = chunk->Input.size() > kMostShortChunk;
    CompileChunk(*readerCompiler_, *chunk, labelsWritten_);
    if (large) readerCompiler_ = FreshCompiler(quiet_);
  }
  WriteChunk(*chunk);
  anyFlagged_ = anyFlagged_ || chunk->Flagged;
  pool_.Give(std::move(chunk));
}

// What stopped a thread stops the run: the reader throws it at its next wait.
void ChunkPipeline::Fail(std::exception_ptr failure) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!writeFailure_) writeFailure_ = std::move(failure);
  }
  chunkWritten_.notify_all();
}

// Waits until at most `keep` chunks are on their way, and no more than the most bytes
// unless a single chunk holds them.
void ChunkPipeline::WaitForWriter(std::size_t keep) {
  std::unique_lock<std::mutex> lock(mutex_);
  chunkWritten_.wait(lock, [this, keep] {
    return writeFailure_ || (inFlight_.size() <= keep &&
                             (inFlight_.size() <= 1 || bytesOnTheirWay_ <= kMostBytesOnTheirWay));
  });
  if (writeFailure_) std::rethrow_exception(writeFailure_);
}

void ChunkPipeline::Work() {
  // Memory may run out anywhere, here too: the run then ends in the reader's report.
  try {
    std::unique_ptr<LineCompiler> compiling = FreshCompiler(quiet_);
    for (;;) {
      BatchChunk* chunk = nullptr;
      std::optional<std::int64_t> labelBase;
      std::size_t bytes = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        chunk = waiting_.front();
        waiting_.pop_front();
        if (chunk->Sequence == sequenceKnown_) labelBase = labelsKnown_;
        bytes = chunk->InputBytes;
      }
      CompileChunk(*compiling, *chunk, labelBase);
      if (bytes > kMostShortChunk) compiling = FreshCompiler(quiet_);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        chunk->Compiled = true;
        AdvanceKnownLabels();
      }
      chunkDone_.notify_one();
    }
  } catch (...) {
    Fail(std::current_exception());
  }
}

// Moves sequenceKnown_ over the compiled chunks that follow it. Called under mutex_ as soon
// as a chunk is compiled, so that no chunk is written before it is counted.
void ChunkPipeline::AdvanceKnownLabels() {
  while (!inFlight_.empty()) {
    const std::uint64_t at = sequenceKnown_ - inFlight_.front()->Sequence;
    if (at >= inFlight_.size() || !inFlight_[at]->Compiled) return;
    labelsKnown_ += inFlight_[at]->AbsUsed;
    ++sequenceKnown_;
  }
}

// Writes the oldest chunk once it is compiled (a long one at once), until stopped or until
// a write fails (or a chunk's compile did), which the reader's thread then throws.
void ChunkPipeline::WriteInOrder() {
  for (;;) {
    BatchChunk* front = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      chunkDone_.wait(lock, [this] {
        return stopping_ ||
               (!inFlight_.empty() && (inFlight_.front()->Compiled || inFlight_.front()->Long));
      });
      if (stopping_) return;
      front = inFlight_.front().get();
    }
    try {
      WriteChunk(*front);
      std::unique_ptr<BatchChunk> written;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        front->Compiled = true;  // a long chunk, compiled as it was written
        AdvanceKnownLabels();
        anyFlagged_ = anyFlagged_ || front->Flagged;
        written = std::move(inFlight_.front());
        inFlight_.pop_front();
        bytesOnTheirWay_ -= written->InputBytes;
      }
      chunkWritten_.notify_one();
      // Outside the lock: a long line's storage is given back to the system here.
      pool_.Give(std::move(written));
    } catch (...) {
      Fail(std::current_exception());
      return;
    }
  }
}

void ChunkPipeline::WriteChunk(BatchChunk& chunk) {
  if (chunk.Long) {
    // Compiled here, its labels numbered on from those written, and written as it goes.
    longCompiler_->State.Generator.AbsLabelCount = labelsWritten_;
    WriterSink sink(writer_);
    chunk.Flagged = CompileChunkLines(*longCompiler_, chunk, sink);
    sink.Finish();
    chunk.AbsUsed = longCompiler_->State.Generator.AbsLabelCount - labelsWritten_;
    labelsWritten_ += chunk.AbsUsed;
    // The next long line gets a fresh state, and this line's memory goes back now.
    longCompiler_ = FreshCompiler(quiet_);
    return;
  }
  if (chunk.Failure) std::rethrow_exception(chunk.Failure);
  writer_.WriteErrors(chunk.Errors);
  WriteRenumbered(chunk.Output, chunk.Labels, labelsWritten_ - chunk.LabelBase, renumbered_,
                  writer_);
  labelsWritten_ += chunk.AbsUsed;
}

}  // namespace exprasm
