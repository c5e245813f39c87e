// Batch mode's read loop: the inputs are read in large blocks and cut into chunks of
// whole lines for the pipeline. Output is written in large blocks and flushed only before
// the program would wait for input, and at the end.
#include "shell/batch/batch_mode.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <thread>

#include "platform/cp437.hpp"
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

// Whether a read of `input` would return at once (data, its end, or an error).
bool InputReady(int input) {
  for (;;) {
    pollfd ready{input, POLLIN, 0};
    const int count = ::poll(&ready, 1, 0);
    if (count >= 0) return count > 0;
    if (errno != EINTR) return true;  // the read will tell what is wrong
  }
}

void WaitForInput(int input) {
  pollfd ready{input, POLLIN, 0};
  while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
  }
}

// Everything that has arrived goes out before the program waits for more, so that a
// person typing into a pipe sees each answer at once.
void WriteAllThatArrived(InputCutter& cutter, ChunkPipeline& pipeline, StreamWriter& writer) {
  if (auto chunk = cutter.WholeLines()) pipeline.Submit(std::move(chunk));
  pipeline.Drain();
  writer.Flush();
}

// Reads `input` to its end through the cutter into the pipeline, its last line without LF
// included. Returns 0, or the error of the read that failed, once what was read before it
// is on its way.
int ReadInput(int input, InputCutter& cutter, ChunkPipeline& pipeline, StreamWriter& writer) {
  for (;;) {
    if (!InputReady(input)) {
      WriteAllThatArrived(cutter, pipeline, writer);
      WaitForInput(input);
    }
    const ssize_t got = ::read(input, cutter.Room(), cutter.ReadBlock());
    const int error = got < 0 ? errno : 0;
    if (auto chunk = cutter.Took(got > 0 ? static_cast<std::size_t>(got) : 0)) {
      pipeline.Submit(std::move(chunk));
    }
    if (got > 0 || error == EINTR) continue;
    if (error == EAGAIN || error == EWOULDBLOCK) {
      // A non-blocking input: waiting is the poll's work.
      WriteAllThatArrived(cutter, pipeline, writer);
      WaitForInput(input);
      continue;
    }
    if (auto chunk = cutter.Rest()) pipeline.Submit(std::move(chunk));
    if (got == 0 || error == EBADF) return 0;  // the end, or no standard input at all
    return error;
  }
}

// A file name as standard error shows it: printable ASCII and the characters of valid
// UTF-8 as they are, every other byte (a control above all) as \xNN, so that a name
// cannot put a control sequence on the user's terminal.
std::string ShownName(std::string_view name) {
  const bool utf8 = IsValidUtf8(name);
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // U+0080..U+009F, the C1 controls, are C2 80..C2 9F in UTF-8.
    const bool c1 =
        byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0;
    if ((byte >= 0x20 && byte < 0x7F) || (byte >= 0x80 && utf8 && !c1)) {
      shown.push_back(name[i]);
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    shown += escaped;
  }
  return shown;
}

// A line of standard error of its own, in its place among the chunks' text.
void SubmitNote(ChunkPipeline& pipeline, ChunkPool& pool, std::string_view note) {
  std::unique_ptr<BatchChunk> chunk = pool.Take();
  chunk->Errors.append(note);
  pipeline.Submit(std::move(chunk));
}

// Reads the inputs in order through the pipeline; returns the exit status, or throws the
// failure that ended the run. A named file that cannot be opened or read is named with the
// reason, and the run goes on with the next; standard input alone that cannot be read is
// a run-time failure.
int ReadAndCompile(const BatchOptions& options, std::deque<std::string>& names,
                   ChunkPipeline& pipeline, ChunkPool& pool, StreamWriter& writer) {
  InputCutter cutter(kReadBlock, kChunkBytes, pool);
  bool unread = false;
  if (options.Files.empty()) {
    if (const int error = ReadInput(STDIN_FILENO, cutter, pipeline, writer)) {
      // What was read before the failure is compiled and written before it is reported.
      pipeline.Drain();
      writer.Flush();
      throw RuntimeFailure(FailureCode(error));
    }
  }
  for (const std::string& file : options.Files) {
    const bool standardInput = file == "-";
    const std::string& name = names.emplace_back(standardInput ? "<stdin>" : ShownName(file));
    const int input =
        standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    int error = input < 0 ? errno : 0;
    if (input >= 0) {
      cutter.Begin(name);
      error = ReadInput(input, cutter, pipeline, writer);
      if (!standardInput) ::close(input);
    }
    if (error != 0) {
      unread = true;
      SubmitNote(pipeline, pool, "exprasm: " + name + ": " + std::strerror(error) + "\n");
    }
  }
  pipeline.Drain();
  writer.Flush();
  return pipeline.AnyFlagged() || unread || writer.ErrorsLost() ? 1 : 0;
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
                      std::size_t chunkBytes, std::string& output, std::string& errors,
                      bool quiet) {
  TextWriter writer(output, errors);
  ChunkPool pool;
  ChunkPipeline pipeline(jobs, quiet, writer, pool);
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
  std::deque<std::string> names;  // the chunks name their input by a view of these
  // Outside the try: a broken pipe ends the program in its handler at once, without
  // waiting for the workers to finish their chunks.
  std::optional<ChunkPipeline> pipeline;
  try {
    writer.Open();
    pipeline.emplace(options.Jobs > 0 ? options.Jobs : DefaultJobs(), options.Quiet, writer, pool);
    return ReadAndCompile(options, names, *pipeline, pool, writer);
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
