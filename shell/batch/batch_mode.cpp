// Batch mode's read loop: standard input is read in large blocks and cut into chunks of
// whole lines for the pipeline. Output is written in large blocks and flushed only before
// the program would wait for input, and at the end.
#include "shell/batch/batch_mode.hpp"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <thread>

#include "platform/runtime_failure.hpp"
#include "shell/batch/chunk_pipeline.hpp"
#include "shell/batch/input_cutter.hpp"
#include "shell/error_report.hpp"

namespace exprasm {

namespace {

// Reads from standard input take this much at most.
constexpr std::size_t kReadBlock = std::size_t{128} * 1024;
// A chunk is cut once it holds this much input and a whole line: big enough that the
// hand-over between the reader, the workers and the writer costs nothing next to the
// compiling, small enough that every core gets chunks of a short input.
constexpr std::size_t kChunkBytes = std::size_t{128} * 1024;

// Whether a read of standard input would return at once (data, its end, or an error).
bool InputReady() {
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, 0);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return true;  // the read will tell what is wrong
  }
}

void WaitForInput() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (::poll(&input, 1, -1) < 0 && errno == EINTR) {
  }
}

// Everything that has arrived goes out before the program waits for more, so that a
// person typing into a pipe sees each answer at once.
void WriteAllThatArrived(InputCutter& cutter, ChunkPipeline& pipeline, StreamWriter& writer) {
  if (auto chunk = cutter.WholeLines()) pipeline.Submit(std::move(chunk));
  pipeline.Drain();
  writer.Flush();
}

// Reads standard input to its end through the cutter into the pipeline; returns the exit
// status, or throws the failure that ended the run.
int ReadAndCompile(ChunkPipeline& pipeline, ChunkPool& pool, StreamWriter& writer) {
  InputCutter cutter(kReadBlock, kChunkBytes, pool);
  for (;;) {
    if (!InputReady()) {
      WriteAllThatArrived(cutter, pipeline, writer);
      WaitForInput();
    }
    const ssize_t got = ::read(STDIN_FILENO, cutter.Room(), cutter.ReadBlock());
    const int error = got < 0 ? errno : 0;
    if (auto chunk = cutter.Took(got > 0 ? static_cast<std::size_t>(got) : 0)) {
      pipeline.Submit(std::move(chunk));
    }
    if (got > 0 || error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      // A non-blocking standard input: waiting is the poll's work.
      WriteAllThatArrived(cutter, pipeline, writer);
      WaitForInput();
      continue;
    }
    if (got == 0 || error == EBADF) break;  // the end, or no standard input at all
    // What was read before the failure is compiled and written before it is reported.
    WriteAllThatArrived(cutter, pipeline, writer);
    throw RuntimeFailure(FailureCode(error));
  }
  if (auto chunk = cutter.Rest()) pipeline.Submit(std::move(chunk));
  pipeline.Drain();
  writer.Flush();
  return pipeline.AnyFlagged() ? 1 : 0;
}

int ReportFailure(StreamWriter& writer, int code) {
  writer.FlushErrors();
  return ReportFailureOnStandardError(code);
}

}  // namespace

int AvailableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return count;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int DefaultJobs() {
  // Beside the workers, the thread that writes the output is busy half of the time, and
  // it sets the pace: on 15 cores 14 workers leave it a core. Two cores keep two workers.
  const int cores = AvailableCores();
  return cores > 2 ? cores - 1 : cores;
}

bool CompileBatchText(std::string_view input, int jobs, std::size_t readBlock,
                      std::size_t chunkBytes, std::string& output, std::string& errors) {
  TextWriter writer(output, errors);
  ChunkPool pool;
  ChunkPipeline pipeline(jobs, writer, pool);
  InputCutter cutter(std::max<std::size_t>(readBlock, 1), chunkBytes, pool);
  while (!input.empty()) {
    const std::size_t got = std::min(input.size(), cutter.ReadBlock());
    std::memcpy(cutter.Room(), input.data(), got);
    input.remove_prefix(got);
    if (auto chunk = cutter.Took(got)) pipeline.Submit(std::move(chunk));
  }
  if (auto chunk = cutter.Rest()) pipeline.Submit(std::move(chunk));
  pipeline.Drain();
  return pipeline.AnyFlagged();
}

int RunBatch(const BatchOptions& options) {
  StreamWriter writer;
  ChunkPool pool;
  // Outside the try: a broken pipe ends the program in its handler at once, without
  // waiting for the workers to finish their chunks.
  std::optional<ChunkPipeline> pipeline;
  try {
    writer.Open();
    pipeline.emplace(options.Jobs > 0 ? options.Jobs : DefaultJobs(), writer, pool);
    return ReadAndCompile(*pipeline, pool, writer);
  } catch (const BrokenPipe&) {
    EndByBrokenPipe();
  } catch (const RuntimeFailure& failure) {
    pipeline.reset();  // the writing thread stops before the report is written
    return ReportFailure(writer, failure.Code());
  } catch (const std::bad_alloc&) {
    pipeline.reset();
    return ReportFailure(writer, kOutOfMemory);
  }
}

}  // namespace exprasm
