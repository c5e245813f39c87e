// Batch mode: standard input is read in large blocks and cut into chunks of whole lines.
// Each chunk is compiled with a compiler state of its own, on as many cores as allowed,
// and one writer puts the chunks out in input order, numbering the ABS labels as one
// sequential run numbers them. Output is written in large blocks and flushed only before
// the program would wait for input, and at the end.
#include "shell/batch_mode.hpp"

#include <poll.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "codegen/line_piece.hpp"
#include "frontend/text_buffer.hpp"
#include "platform/cp437.hpp"
#include "platform/exact_output.hpp"
#include "platform/runtime_failure.hpp"
#include "platform/standard_output.hpp"
#include "platform/terminal.hpp"
#include "shell/byte_scan.hpp"
#include "shell/error_report.hpp"
#include "shell/screen_lines.hpp"
#include "shell/shell_state.hpp"

namespace exprasm {

namespace {

// Reads from standard input take this much at most.
constexpr std::size_t kReadBlock = std::size_t{128} * 1024;
// A chunk is cut once it holds this much input and a whole line: big enough that the
// hand-over between the reader, the workers and the writer costs nothing next to the
// compiling, small enough that every core gets chunks of a short input.
constexpr std::size_t kChunkBytes = std::size_t{128} * 1024;
// Chunks waiting for a worker or for the writer, per worker: enough to keep every worker
// busy while the writer waits for the oldest, without holding the whole input.
constexpr std::size_t kChunksPerJob = 2;
// And never more than this many, whatever the job count: their results wait in memory.
constexpr std::size_t kMostChunksOnTheirWay = 128;
// A chunk of this much input or more holds a line of megabytes. Its buffer is cut to size,
// and the reader's thread compiles and writes it once everything before it is written
// (ChunkPipeline::CompileAndWrite).
constexpr std::size_t kLongInput = std::size_t{1} << 20;
// A line this long is handed to the writer as its compiler state: its screen lines are
// rendered straight into standard error's blocks and its text written from where the
// generation put it, so that neither stands in memory a second time.
constexpr std::size_t kLongLine = std::size_t{64} * 1024;
// Standard error is written whenever this much text has gathered.
constexpr std::size_t kErrorBlock = std::size_t{64} * 1024;

// The name of the ABS labels in the generated text. Operands are upper-cased, so these
// lower-case letters stand in the text only where the ABS template put a label.
constexpr std::string_view kAbsLabelName = "AbsDone";

// Where the number of an ABS label stands in a generated text.
struct LabelPlace {
  std::size_t Offset;
  std::size_t Length;
};

// What some lines of a chunk gave: the text for standard error (in UTF-8) and the bytes
// for standard output of the short lines, and then perhaps a long line.
struct ChunkPart {
  TextBuffer Errors;
  std::string Output;
  std::vector<LabelPlace> Labels;  // noted only where the writer may renumber
  std::unique_ptr<CompilerState> Long;
  std::vector<LabelPlace> LongLabels;  // in Long->OutputText
  std::int64_t LongLineNumber = 0;
  bool LongPlain = false;
};

// A run of whole input lines and what their compiling gave, ready for the writer.
struct BatchChunk {
  std::string Input;  // whole lines, each ended by LF (the last line of the input perhaps not)
  std::int64_t FirstLine = 1;

  std::vector<ChunkPart> Parts = std::vector<ChunkPart>(1);
  std::int64_t AbsBase = 0;  // AbsLabelCount when the chunk began
  std::int64_t AbsUsed = 0;  // labels the chunk numbered
  bool Flagged = false;
  std::exception_ptr Failure;  // what stopped a worker on this chunk

  // What a sequential run adds to the chunk's label numbers: the labels of every chunk
  // before it, less AbsBase. Known once those chunks are compiled.
  std::int64_t LabelShift = 0;
  // Guarded by the pipeline's mutex: compiled; then renumbered and ready for the writer.
  bool Compiled = false;
  bool Done = false;
};

// A chunk's storage outlives the chunk: once written, the chunk comes back here and the
// reader fills it again, so that the workers append to memory that is already mapped.
// Fresh buffers for every chunk cost the writer's thread its time in freeing them and the
// process its page faults: 500 000 generated lines on 15 cores took 200 ms (median of 9)
// with 50 500 page faults, and take 170 ms with 21 600 with the storage kept.
class SpareChunks {
 public:
  std::unique_ptr<BatchChunk> Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (spare_.empty()) return std::make_unique<BatchChunk>();
    std::unique_ptr<BatchChunk> chunk = std::move(spare_.back());
    spare_.pop_back();
    return chunk;
  }

  // Keeps the chunk's storage unless a long line made it large.
  void Give(std::unique_ptr<BatchChunk> chunk) {
    ChunkPart& part = chunk->Parts.front();
    if (chunk->Parts.size() > 1 || chunk->Input.capacity() > kKeptStorage ||
        part.Output.capacity() > kKeptStorage || part.Errors.capacity() > kKeptStorage) {
      return;
    }
    chunk->Input.clear();
    part.Errors.clear();
    part.Output.clear();
    part.Labels.clear();
    chunk->Failure = nullptr;
    chunk->Flagged = false;
    chunk->Compiled = false;
    chunk->Done = false;
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(chunk));
  }

 private:
  // The storage a chunk of short lines needs, with room to spare.
  static constexpr std::size_t kKeptStorage = std::size_t{16} << 20;

  std::mutex mutex_;  // the reader takes, the writing thread gives
  std::vector<std::unique_ptr<BatchChunk>> spare_;
};

// Where the writer puts the chunks.
class BatchWriter {
 public:
  virtual ~BatchWriter() = default;
  virtual void WriteErrors(std::string_view text) = 0;
  virtual void WriteOutput(std::string_view bytes) = 0;
  virtual void Flush() = 0;
};

// The screen lines as standard error takes them: every byte as its glyph in UTF-8, so
// no byte of an expression reaches a terminal as a control character. A line of
// printable ASCII is its own glyphs and is copied as it is. Gathered in `out`, which
// goes to `writer` in blocks when one is given.
class ErrorTextSink {
 public:
  ErrorTextSink(TextBuffer& out, bool plain, BatchWriter* writer = nullptr)
      : out_(out), plain_(plain), writer_(writer) {}
  // Plain text shorter than a block, every piece of most lines, is appended inline: with a
  // call for each piece, callgrind over 20 000 generated lines counted 4 638 instructions
  // a line against 4 522, and the 20 MB line of make bench, whose lists are printed entry
  // by entry, took 1.04 s against 0.90 s (medians of three).
  [[gnu::always_inline]] void Print(std::string_view cp437) {
    if (plain_ && cp437.size() < kErrorBlock) {
      out_.append(cp437);
      if (writer_ != nullptr && out_.size() >= kErrorBlock) Finish();
      return;
    }
    PrintOther(cp437);
  }
  void NewLine() { out_.push_back('\n'); }
  void Finish() {
    writer_->WriteErrors(out_.View());
    out_.clear();
  }

 private:
  [[gnu::noinline]] void PrintOther(std::string_view cp437) {
    // A sink that writes in blocks (a long line) takes a long text a block at a time, so
    // that its own text never grows much past a block.
    if (writer_ != nullptr) {
      while (cp437.size() > kErrorBlock) {
        PrintPiece(cp437.substr(0, kErrorBlock));
        cp437.remove_prefix(kErrorBlock);
      }
    }
    PrintPiece(cp437);
  }
  void PrintPiece(std::string_view cp437) {
    if (plain_) {
      out_.append(cp437);
    } else {
      glyphs_.clear();
      AppendGlyphs(cp437, GlyphEncoding::kUtf8, glyphs_);
      out_.append(glyphs_);
    }
    if (writer_ != nullptr && out_.size() >= kErrorBlock) Finish();
  }

  TextBuffer& out_;
  std::string glyphs_;  // the glyphs of a text that is not printable ASCII
  bool plain_;
  BatchWriter* writer_;
};

// "exprasm: line N: ", written into `buffer`.
std::string_view LinePrefix(std::int64_t lineNumber, std::array<char, 48>& buffer) {
  const int length = std::snprintf(buffer.data(), buffer.size(),
                                   "exprasm: line %lld: ", static_cast<long long>(lineNumber));
  return {buffer.data(), static_cast<std::size_t>(length)};
}

// What the screen shows of a compiled line, then a line for each of its messages.
void RenderBatchLine(const CompilerState& compiler, std::int64_t lineNumber, ErrorTextSink& shown) {
  RenderInfixLine(compiler, shown);
  shown.NewLine();
  if (!RenderReversePolishLine(compiler, shown)) shown.NewLine();
  if (compiler.ExprError) {
    shown.Print(kRejectionText);
    shown.NewLine();
  }
  std::array<char, 48> prefix;
  for (std::string_view message : compiler.Messages) {
    shown.Print(LinePrefix(lineNumber, prefix));
    shown.Print(message);
    shown.NewLine();
  }
}

// A long line's screen lines, written to standard error in blocks as they are rendered, so
// that they never stand whole in memory.
void WriteLongLineScreen(const CompilerState& compiler, std::int64_t lineNumber, bool plain,
                         BatchWriter& writer) {
  TextBuffer block;
  ErrorTextSink shown(block, plain, &writer);
  RenderBatchLine(compiler, lineNumber, shown);
  shown.Finish();
}

void NoteLabels(std::string_view text, std::size_t base, std::vector<LabelPlace>& places) {
  for (std::size_t at = text.find(kAbsLabelName); at != std::string_view::npos;
       at = text.find(kAbsLabelName, at)) {
    at += kAbsLabelName.size();
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    places.push_back({base + at, end - at});
    at = end;
  }
}

// Hands a long line's generated text to the writer as the generation goes on.
class WriterDrain final : public OutputDrain {
 public:
  explicit WriterDrain(BatchWriter& writer) : writer_(writer) {}
  void Take(std::string_view text) override { writer_.WriteOutput(text); }

 private:
  BatchWriter& writer_;
};

// Writes what the part's lines gave, standard error first, and empties it.
void WritePart(ChunkPart& part, BatchWriter& writer) {
  writer.WriteErrors(part.Errors.View());
  writer.WriteOutput(part.Output);
  part.Errors.clear();
  part.Output.clear();
}

// What one thread compiles with. The state is on the heap and handed on whole, never
// moved: a long line's state goes to the writer as it stands, and the thread takes a
// fresh one.
struct LineCompiler {
  std::unique_ptr<CompilerState> State = std::make_unique<CompilerState>();
  std::string LineText;  // a line converted from UTF-8
};

// Gives the state of a long line away and takes a fresh one, whose ABS count goes on.
std::unique_ptr<CompilerState> TakeState(LineCompiler& compiling) {
  const std::int64_t labelCount = compiling.State->Generator.AbsLabelCount;
  std::unique_ptr<CompilerState> taken = std::move(compiling.State);
  compiling.State = std::make_unique<CompilerState>();
  compiling.State->Generator.AbsLabelCount = labelCount;
  return taken;
}

// Compiles one input line (its line end taken off) into the chunk; the chunk's input
// is released after the chunk's last line. With `direct`, the thread that compiles the
// chunk also writes it there, and a long line is written as it is compiled: first what the
// lines before it gave, then its text as the generation hands it on, then its screen lines.
// Standard output and standard error each get the bytes they get otherwise.
void CompileLine(const CompilerTables& tables, LineCompiler& compiling, std::string_view rawLine,
                 std::int64_t lineNumber, bool noteLabels, bool lastOfChunk, BatchChunk& chunk,
                 BatchWriter* direct) {
  CompilerState& compiler = *compiling.State;
  std::string& lineText = compiling.LineText;
  // A line that is valid UTF-8 holds characters, converted like typed keys; any other
  // line is taken as the code page 437 bytes it consists of.
  std::string_view line = rawLine;
  const bool printable = IsPrintableAscii(rawLine);
  if (!printable && !IsAscii(rawLine) && IsValidUtf8(rawLine)) {
    char32_t missing = 0;
    if (!Utf8ToCp437(rawLine, lineText, missing)) {
      // Only the code point is named: the character itself might be a control.
      char message[96];
      const int length =
          std::snprintf(message, sizeof message,
                        "the character U+%04X has no code page 437 form; the line is not "
                        "compiled\n",
                        static_cast<unsigned>(missing));
      TextBuffer& errors = chunk.Parts.back().Errors;
      std::array<char, 48> prefix;
      errors.append(LinePrefix(lineNumber, prefix));
      errors.append(std::string_view(message, static_cast<std::size_t>(length)));
      chunk.Flagged = true;
      return;
    }
    line = lineText;
  }

  const std::int64_t labelsBefore = compiler.Generator.AbsLabelCount;
  ChunkPart& part = chunk.Parts.back();
  // A short line is generated straight into the chunk's text, between its CR LF pairs; a
  // long one into its own state, which goes to the writer. ExprText is the line and ":".
  const bool longLine = line.size() + 1 >= kLongLine;
  std::size_t start = 0;
  if (longLine && direct != nullptr) {
    WritePart(part, *direct);
    direct->WriteOutput(kCrLf);
    WriterDrain drain(*direct);
    CompileExpression(tables, line, compiler, compiler.OutputText, &drain);
  } else if (longLine) {
    CompileExpression(tables, line, compiler);
  } else {
    part.Output.append(kCrLf);
    start = part.Output.size();
    CompileExpression(tables, line, compiler, part.Output);
  }
  // The chunk's last line has been read: its input goes before anything else takes
  // memory, which counts for a long line.
  if (lastOfChunk) std::string().swap(chunk.Input);
  if (compiler.ExprError || compiler.Rpn.RpnFailed || !compiler.Messages.empty()) {
    chunk.Flagged = true;
  }
  // Tokens, items and messages are pieces of ExprText or plain text; the upper-cased
  // form of a printable line is printable too.
  const bool plain = printable || IsPrintableAscii(compiler.ExprText);
  const bool labels = noteLabels && compiler.Generator.AbsLabelCount != labelsBefore;

  if (longLine && direct != nullptr) {
    direct->WriteOutput(compiler.OutputText);
    WriteLongLineScreen(compiler, lineNumber, plain, *direct);
    direct->WriteOutput(kCrLf);
    // The line's successors get a fresh state, and the line's memory goes back now.
    TakeState(compiling);
    return;
  }
  if (longLine) {
    // The state goes on to the writer and the line's successors get a fresh one.
    if (labels) NoteLabels(compiler.OutputText, 0, part.LongLabels);
    part.LongLineNumber = lineNumber;
    part.LongPlain = plain;
    part.Long = TakeState(compiling);
    chunk.Parts.emplace_back();
    return;
  }

  if (labels) NoteLabels(std::string_view(part.Output).substr(start), start, part.Labels);
  part.Output.append(kCrLf);
  ErrorTextSink shown(part.Errors, plain);
  RenderBatchLine(compiler, lineNumber, shown);
}

// Compiles every line of the chunk; the compiler's ABS count goes on from where it stands.
// Returns the number of the line after the chunk's last. With `direct`, the chunk is written
// there as it is compiled (see CompileLine).
std::int64_t CompileChunk(const CompilerTables& tables, LineCompiler& compiling, BatchChunk& chunk,
                          bool noteLabels, BatchWriter* direct = nullptr) {
  chunk.AbsBase = compiling.State->Generator.AbsLabelCount;
  // The texts get at once the size they typically reach, about 7 and 3.6 bytes for a byte
  // of input. Grown by doubling they were moved a dozen times a chunk, and the freed
  // blocks went back to the system and were faulted in again for the next chunk: 500 000
  // generated lines with -j 1 took 68 700 page faults and 0.80 s, and take 1 012 and
  // 0.57 s (the fastest of five runs). Capped at a chunk's size, so that a long line
  // gets no more than it uses.
  const std::size_t typical = std::min(chunk.Input.size(), kChunkBytes);
  chunk.Parts.back().Output.reserve(typical * 8);
  chunk.Parts.back().Errors.reserve(typical * 4);
  std::int64_t lineNumber = chunk.FirstLine;
  std::string_view rest = chunk.Input;
  while (!rest.empty()) {
    const auto* end = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
    std::string_view line = rest.substr(0, end == nullptr ? rest.size() : end - rest.data());
    rest.remove_prefix(end == nullptr ? rest.size() : line.size() + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    CompileLine(tables, compiling, line, lineNumber++, noteLabels, rest.empty(), chunk, direct);
  }
  chunk.AbsUsed = compiling.State->Generator.AbsLabelCount - chunk.AbsBase;
  std::string().swap(chunk.Input);  // also after a last line that was not compiled
  if (direct != nullptr) WritePart(chunk.Parts.back(), *direct);
  return lineNumber;
}

// Writes `text` with `shift` added to the label numbers at `labels`, in pieces to `write`.
template <typename Write>
void RenumberLabels(std::string_view text, const std::vector<LabelPlace>& labels,
                    std::int64_t shift, Write&& write) {
  std::size_t at = 0;
  if (shift != 0) {
    for (const LabelPlace& place : labels) {
      write(text.substr(at, place.Offset - at));
      std::int64_t number = 0;
      std::from_chars(text.data() + place.Offset, text.data() + place.Offset + place.Length,
                      number);
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, number + shift).ptr;
      write(std::string_view(digits, static_cast<std::size_t>(end - digits)));
      at = place.Offset + place.Length;
    }
  }
  write(text.substr(at));
}

// The chunks from the reader to the writer. With one job the caller compiles each chunk
// itself, with one compiler state for the run, and a thread of its own writes them. With
// more, workers compile them, each chunk counting its ABS labels from 0, and a thread of
// its own writes them in input order. Once every chunk before one is compiled, the labels
// before it are known, and the worker that learns it renumbers the chunk's short lines; the
// labels of a long line are renumbered by the writer as it writes them.
//
// The writing thread does nothing but write: as the reader's thread, it read, cut and
// faulted in the input between its writes, and on many cores the writes set the pace
// (500 000 generated lines on 15 cores: 137 ms with the reader's thread writing, 129 ms
// with a thread of its own, medians of 11; on 2 cores 375 and 358 ms).
class ChunkPipeline {
 public:
  ChunkPipeline(const CompilerTables& tables, int jobs, BatchWriter& writer, SpareChunks& spare)
      : tables_(tables), writer_(writer), spare_(spare), jobs_(std::max(jobs, 1)) {}

  // Stops the threads; what is not written by then is not written.
  ~ChunkPipeline() {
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

  ChunkPipeline(const ChunkPipeline&) = delete;
  ChunkPipeline& operator=(const ChunkPipeline&) = delete;

  // Takes the chunk, and waits while too many are on their way. Throws what stopped the
  // writing, if anything did.
  void Submit(std::unique_ptr<BatchChunk> chunk) {
    if (chunk->Input.size() >= kLongInput) {
      CompileAndWrite(std::move(chunk));
      return;
    }
    if (jobs_ == 1) {
      SubmitCompiled(std::move(chunk));
      return;
    }
    std::size_t onTheirWay = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (writeFailure_) std::rethrow_exception(writeFailure_);
      waiting_.push_back(chunk.get());
      unshifted_.push_back(chunk.get());
      inFlight_.push_back(std::move(chunk));
      onTheirWay = inFlight_.size();
    }
    workReady_.notify_one();
    if (!writing_.joinable()) StartWriting();
    // A worker is started for each chunk on its way, up to the job count: a short input
    // starts no more threads than it has chunks.
    if (workers_.size() < static_cast<std::size_t>(jobs_) && workers_.size() < onTheirWay) {
      StartWorker();
    }
    WaitForWriter(std::min(kChunksPerJob * static_cast<std::size_t>(jobs_), kMostChunksOnTheirWay));
  }

  // Waits until every chunk taken so far is written; throws what stopped the writing.
  void Drain() { WaitForWriter(0); }

  // Whether the chunks must come numbered: with one job they are numbered here, as they
  // are compiled one after the other. Counting a chunk's line feeds when it was cut cost
  // 65 instructions a line (callgrind, 20 000 generated lines, 4 252 against 4 317).
  bool NeedsNumberedChunks() const { return jobs_ != 1; }

  // Whether a line of the chunks written so far was flagged.
  bool AnyFlagged() {
    std::lock_guard<std::mutex> lock(mutex_);
    return anyFlagged_;
  }

 private:
  // What one worker compiles with, and where it renumbers a chunk's text.
  struct Worker {
    LineCompiler Compiling;
    std::string Renumbered;
    std::vector<BatchChunk*> Shifted;
  };

  // The one-job path: the caller's thread compiles the chunk, one line after the other
  // with one compiler state for the run, so its ABS labels need no renumbering; the
  // writing thread writes it while the next chunk is compiled. What stops the compiling
  // goes with the chunk, so that the chunks before it are written first, as when the
  // caller wrote each chunk itself. The writes beside the compiling pay: make bench's
  // 500 000 generated lines with -j 1 took 539 and 546 ms with the caller writing, and
  // take 474 and 516 ms (two runs each, side by side).
  void SubmitCompiled(std::unique_ptr<BatchChunk> chunk) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (writeFailure_) std::rethrow_exception(writeFailure_);
    }
    try {
      chunk->FirstLine = nextFirstLine_;
      nextFirstLine_ = CompileChunk(tables_, compiling_, *chunk, false);
    } catch (...) {
      chunk->Failure = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunk->Compiled = true;
      chunk->Done = true;
      inFlight_.push_back(std::move(chunk));
    }
    chunkDone_.notify_one();
    if (!writing_.joinable()) StartWriting();
    // One chunk is written while the next is compiled.
    WaitForWriter(1);
  }

  // A chunk with a line of megabytes: compiled and written here, once every chunk before it
  // is written, so that its labels are numbered as they stand and its text goes out as it
  // is generated. Held whole until the writer took it, the text of a 20 MB line of `-A%+`
  // made the peak 47.2 bytes an input byte, and makes it 15.3 (make bench's long line: 13.4
  // and 7.8).
  void CompileAndWrite(std::unique_ptr<BatchChunk> chunk) {
    WaitForWriter(0);
    if (jobs_ == 1) {
      chunk->FirstLine = nextFirstLine_;
    } else {
      std::lock_guard<std::mutex> lock(mutex_);
      compiling_.State->Generator.AbsLabelCount = labelsCompiled_;
    }
    const std::int64_t next = CompileChunk(tables_, compiling_, *chunk, false, &writer_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (jobs_ == 1)
        nextFirstLine_ = next;
      else
        labelsCompiled_ = compiling_.State->Generator.AbsLabelCount;
      anyFlagged_ = anyFlagged_ || chunk->Flagged;
    }
    spare_.Give(std::move(chunk));
  }

  // Without a thread the run goes on with the workers it has; without any worker, or
  // without the writing thread, it cannot.
  void StartWorker() {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error& failure) {
      if (workers_.empty()) throw RuntimeFailure(FailureCode(failure.code().value()));
    }
  }

  void StartWriting() {
    try {
      writing_ = std::thread([this] { WriteInOrder(); });
    } catch (const std::system_error& failure) {
      throw RuntimeFailure(FailureCode(failure.code().value()));
    }
  }

  // Waits until at most `keep` chunks are on their way.
  void WaitForWriter(std::size_t keep) {
    std::unique_lock<std::mutex> lock(mutex_);
    chunkWritten_.wait(lock, [this, keep] { return writeFailure_ || inFlight_.size() <= keep; });
    if (writeFailure_) std::rethrow_exception(writeFailure_);
  }

  // The writing thread: writes the oldest chunk once it is done, until stopped or until a
  // write fails (or a chunk's compiling did), which the reader's thread then throws.
  void WriteInOrder() {
    for (;;) {
      BatchChunk* front = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        chunkDone_.wait(
            lock, [this] { return stopping_ || (!inFlight_.empty() && inFlight_.front()->Done); });
        if (stopping_) return;
        front = inFlight_.front().get();
      }
      try {
        WriteChunk(*front);
      } catch (...) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          writeFailure_ = std::current_exception();
        }
        chunkWritten_.notify_one();
        return;
      }
      std::unique_ptr<BatchChunk> written;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        anyFlagged_ = anyFlagged_ || front->Flagged;
        written = std::move(inFlight_.front());
        inFlight_.pop_front();
      }
      chunkWritten_.notify_one();
      // Outside the lock: a long line's storage is given back to the system here.
      spare_.Give(std::move(written));
    }
  }

  void Work() {
    Worker worker;
    for (;;) {
      BatchChunk* chunk = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        chunk = waiting_.front();
        waiting_.pop_front();
      }
      try {
        worker.Compiling.State->Generator.AbsLabelCount = 0;
        CompileChunk(tables_, worker.Compiling, *chunk, true);
      } catch (...) {
        chunk->Failure = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        chunk->Compiled = true;
        ShiftCompiledChunks(worker.Shifted);
      }
      if (worker.Shifted.empty()) continue;
      // Renumbering is the writer's work done ahead of it: a copy of each short line's
      // text, which the writer's thread would otherwise make into its output buffer in
      // pieces. On many cores that thread sets the pace: 500 000 generated lines on 15
      // cores take 130 ms (median of 9) this way and 170 ms with the writer renumbering;
      // -j 2 is the same either way (320 ms).
      for (BatchChunk* shifted : worker.Shifted)
        RenumberShortLines(*shifted, worker.Renumbered);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (BatchChunk* shifted : worker.Shifted)
          shifted->Done = true;
      }
      worker.Shifted.clear();
      chunkDone_.notify_one();
    }
  }

  // Gives the compiled chunks at the front of unshifted_ their shift and moves them to
  // `shifted`. Called under mutex_.
  void ShiftCompiledChunks(std::vector<BatchChunk*>& shifted) {
    while (!unshifted_.empty() && unshifted_.front()->Compiled) {
      BatchChunk* chunk = unshifted_.front();
      unshifted_.pop_front();
      chunk->LabelShift = labelsCompiled_ - chunk->AbsBase;
      labelsCompiled_ += chunk->AbsUsed;
      shifted.push_back(chunk);
    }
  }

  static void RenumberShortLines(BatchChunk& chunk, std::string& renumbered) {
    if (chunk.Failure || chunk.LabelShift == 0) return;
    for (ChunkPart& part : chunk.Parts) {
      if (part.Labels.empty()) continue;
      renumbered.clear();
      RenumberLabels(part.Output, part.Labels, chunk.LabelShift,
                     [&renumbered](std::string_view piece) { renumbered.append(piece); });
      part.Output.swap(renumbered);
      part.Labels.clear();
    }
  }

  void WriteChunk(const BatchChunk& chunk) {
    if (chunk.Failure) std::rethrow_exception(chunk.Failure);
    auto writeOutput = [this](std::string_view bytes) { writer_.WriteOutput(bytes); };
    for (const ChunkPart& part : chunk.Parts) {
      writer_.WriteErrors(part.Errors.View());
      RenumberLabels(part.Output, part.Labels, chunk.LabelShift, writeOutput);
      if (part.Long) {
        WriteLongLineScreen(*part.Long, part.LongLineNumber, part.LongPlain, writer_);
        writer_.WriteOutput(kCrLf);
        RenumberLabels(part.Long->OutputText, part.LongLabels, chunk.LabelShift, writeOutput);
        writer_.WriteOutput(kCrLf);
      }
    }
  }

  const CompilerTables& tables_;
  BatchWriter& writer_;
  SpareChunks& spare_;
  const int jobs_;
  std::int64_t nextFirstLine_ = 1;  // with one job: the first line of the next chunk

  // The one-job path, and the chunks of CompileAndWrite.
  LineCompiler compiling_;

  // The workers' path. Shared under mutex_: the chunks on their way in input order
  // (inFlight_: taken and not yet written; waiting_: not yet compiled; unshifted_: not yet
  // given their label shift), the Compiled and Done flags, the labels shifted so far, the
  // flag of the chunks written, what stopped the writing, and stopping_.
  std::mutex mutex_;
  std::condition_variable workReady_;     // for the workers: a chunk waits, or stopping_
  std::condition_variable chunkDone_;     // for the writing thread: a chunk is done
  std::condition_variable chunkWritten_;  // for the reader: a chunk is written
  std::deque<std::unique_ptr<BatchChunk>> inFlight_;
  std::deque<BatchChunk*> waiting_;
  std::deque<BatchChunk*> unshifted_;
  std::int64_t labelsCompiled_ = 0;  // ABS labels of the chunks shifted so far
  bool anyFlagged_ = false;
  std::exception_ptr writeFailure_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::thread writing_;
};

// Cuts the input, as it arrives in reads, into chunks of whole lines, and numbers them when
// the pipeline does not.
class ChunkCutter {
 public:
  // `numbered`: each chunk is given the number of its first line.
  ChunkCutter(std::size_t readBlock, std::size_t chunkBytes, SpareChunks& spare, bool numbered)
      : readBlock_(readBlock),
        chunkBytes_(chunkBytes),
        numbered_(numbered),
        spare_(spare),
        current_(spare.Take()) {}

  std::size_t ReadBlock() const { return readBlock_; }

  // Room for one read at the end of the current chunk: the bytes are read into the
  // chunk itself, so a long line stands in memory once.
  char* Room() {
    std::string& input = current_->Input;
    filled_ = input.size();
    input.resize(filled_ + readBlock_);
    return input.data() + filled_;
  }

  // `got` bytes arrived in the room (0 after a failed read). Returns a chunk once the
  // current one has grown to its size and holds a whole line.
  std::unique_ptr<BatchChunk> Took(std::size_t got) {
    std::string& input = current_->Input;
    input.resize(filled_ + got);
    const void* end = got == 0 ? nullptr : ::memrchr(input.data() + filled_, '\n', got);
    if (end != nullptr) linesEnd_ = static_cast<const char*>(end) - input.data() + 1;
    if (input.size() >= chunkBytes_ && linesEnd_ > 0) return Cut();
    return nullptr;
  }

  // The whole lines that have arrived, if any.
  std::unique_ptr<BatchChunk> WholeLines() { return linesEnd_ > 0 ? Cut() : nullptr; }

  // At the end of the input: what is left, a last line without LF included, if any.
  std::unique_ptr<BatchChunk> Rest() {
    if (current_->Input.empty()) return nullptr;
    linesEnd_ = current_->Input.size();
    return Cut();
  }

 private:
  std::unique_ptr<BatchChunk> Cut() {
    std::unique_ptr<BatchChunk> next = spare_.Take();
    std::string& input = current_->Input;
    next->Input.assign(input, linesEnd_);
    input.resize(linesEnd_);
    // A long line grew its buffer by doubling; it is cut to size before the line is
    // compiled, when the copy costs no more than the compile's own memory.
    if (input.size() >= kLongInput && input.capacity() - input.size() > input.size() / 8) {
      input.shrink_to_fit();
    }
    if (numbered_) {
      current_->FirstLine = nextLine_;
      nextLine_ += static_cast<std::int64_t>(CountLineFeeds(input));
    }
    linesEnd_ = 0;
    std::swap(current_, next);
    return next;
  }

  const std::size_t readBlock_;
  const std::size_t chunkBytes_;
  const bool numbered_;
  SpareChunks& spare_;
  std::unique_ptr<BatchChunk> current_;
  std::size_t filled_ = 0;
  std::size_t linesEnd_ = 0;  // the end of the last whole line in the current chunk; 0 none
  std::int64_t nextLine_ = 1;
};

// The writer of the program: standard error gathered into blocks, standard output
// through the platform (exact bytes, or text for people on a terminal).
class StreamWriter : public BatchWriter {
 public:
  void Open() { output_ = OpenStandardOutput(nullptr); }

  // Standard error takes what it can: a failing standard error cannot be reported
  // anywhere, so it is not a run-time failure of its own.
  void WriteErrors(std::string_view text) override {
    if (errors_.size() + text.size() >= kErrorBlock) {
      FlushErrors();
      if (text.size() >= kErrorBlock) {
        WriteAll(STDERR_FILENO, text);
        return;
      }
    }
    errors_.append(text);
  }
  void WriteOutput(std::string_view bytes) override { output_->Write(bytes); }
  // Standard error first: a line's screen lines come before its generated text.
  void Flush() override {
    FlushErrors();
    if (output_) output_->Flush();
  }
  void FlushErrors() {
    WriteAll(STDERR_FILENO, errors_);
    errors_.clear();
  }

 private:
  std::unique_ptr<StandardOutput> output_;
  std::string errors_;
};

class TextWriter : public BatchWriter {
 public:
  TextWriter(std::string& output, std::string& errors) : output_(output), errors_(errors) {}
  void WriteErrors(std::string_view text) override { errors_.append(text); }
  void WriteOutput(std::string_view bytes) override { output_.append(bytes); }
  void Flush() override {}

 private:
  std::string& output_;
  std::string& errors_;
};

// The error report's screen in batch mode: standard error. Clearing the screen drops
// what was printed since the last flush, so that the report for exhausted memory ends up
// as its one line, as it does on the screen.
class ErrorStreamConsole : public Console {
 public:
  void ClearScreen() override { text_.clear(); }
  void Locate(int, int) override {}
  void SetColors(int, int) override {}
  void Print(std::string_view text) override { AppendGlyphs(text, GlyphEncoding::kUtf8, text_); }
  void NewLine() override { text_.push_back('\n'); }
  void ShowCursor(bool) override {}
  void SetCursorShape(int, int) override {}
  int ScreenWidth() const override { return 80; }
  int ScreenHeight() const override { return 25; }
  void Flush() override {
    WriteAll(STDERR_FILENO, text_);
    text_.clear();
  }

 private:
  std::string text_;
};

int ReportFailure(StreamWriter& writer, int code) {
  writer.FlushErrors();
  return ReportFailureOnStandardError(code);
}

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
  // it sets the pace: on 15 cores 14 workers leave it a core (500 000 generated lines:
  // 114 ms against 128 ms with 15 workers, medians of 15). Two cores keep two workers.
  const int cores = AvailableCores();
  return cores > 2 ? cores - 1 : cores;
}

bool CompileBatchText(const CompilerTables& tables, std::string_view input, int jobs,
                      std::size_t readBlock, std::size_t chunkBytes, std::string& output,
                      std::string& errors) {
  TextWriter writer(output, errors);
  SpareChunks spare;
  ChunkPipeline pipeline(tables, jobs, writer, spare);
  ChunkCutter cutter(std::max<std::size_t>(readBlock, 1), chunkBytes, spare,
                     pipeline.NeedsNumberedChunks());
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

int ReportFailureOnStandardError(int code) {
  ErrorStreamConsole console;
  ErrorReport(console, code);
  console.Flush();
  return 1;
}

int RunBatch(const BatchOptions& options) {
  StreamWriter writer;
  CompilerTables tables;
  SpareChunks spare;
  // Outside the try: a broken pipe ends the program in its handler at once, without
  // waiting for the workers to finish their chunks.
  std::optional<ChunkPipeline> workers;
  try {
    LoadCompilerTables(tables);
    writer.Open();
    ChunkPipeline& pipeline =
        workers.emplace(tables, options.Jobs > 0 ? options.Jobs : DefaultJobs(), writer, spare);
    ChunkCutter cutter(kReadBlock, kChunkBytes, spare, pipeline.NeedsNumberedChunks());
    // Everything that has arrived goes out before the program waits for more, so that
    // a person typing into a pipe sees each answer at once.
    auto writeAllBeforeWaiting = [&] {
      if (auto chunk = cutter.WholeLines()) pipeline.Submit(std::move(chunk));
      pipeline.Drain();
      writer.Flush();
      WaitForInput();
    };
    for (;;) {
      if (!InputReady()) writeAllBeforeWaiting();
      const ssize_t got = ::read(STDIN_FILENO, cutter.Room(), cutter.ReadBlock());
      const int error = got < 0 ? errno : 0;
      if (auto chunk = cutter.Took(got > 0 ? static_cast<std::size_t>(got) : 0)) {
        pipeline.Submit(std::move(chunk));
      }
      if (got > 0 || error == EINTR) continue;
      if (error == EAGAIN || error == EWOULDBLOCK) {
        // A non-blocking standard input: waiting is the poll's work.
        writeAllBeforeWaiting();
        continue;
      }
      if (got == 0 || error == EBADF) break;  // the end, or no standard input at all
      // What was read before the failure is compiled and written before it is reported.
      if (auto chunk = cutter.WholeLines()) pipeline.Submit(std::move(chunk));
      pipeline.Drain();
      writer.Flush();
      throw RuntimeFailure(FailureCode(error));
    }
    if (auto chunk = cutter.Rest()) pipeline.Submit(std::move(chunk));
    pipeline.Drain();
    writer.Flush();
    return pipeline.AnyFlagged() ? 1 : 0;
  } catch (const BrokenPipe&) {
    EndByBrokenPipe();
  } catch (const RuntimeFailure& failure) {
    workers.reset();  // the writing thread stops before the report is written
    return ReportFailure(writer, failure.Code());
  } catch (const std::bad_alloc&) {
    workers.reset();
    return ReportFailure(writer, kOutOfMemory);
  }
}

}  // namespace exprasm
