// A chunk's lines compiled into the chunk's own buffers, or into any sink.
#include "shell/batch/batch_chunk.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace exprasm {

namespace {

constexpr std::size_t kTypicalChunk = std::size_t{128} * 1024;

// The chunk's buffers as the sink of its lines: the writer puts them out later.
class ChunkBuffers final : public LineSink {
 public:
  ChunkBuffers(BatchChunk& chunk, bool noteLabels) : chunk_(chunk), noteLabels_(noteLabels) {}
  // The chunk holds its text whole, for the writer.
  TextBuffer& OutputText() override { return chunk_.Output; }
  OutputDrain* Drain() override { return nullptr; }
  void OutputDone(std::size_t lineStart, bool labels) override {
    if (labels && noteLabels_) {
      NoteLabels(chunk_.Output.View().substr(lineStart), lineStart, chunk_.Labels);
    }
  }
  TextBuffer& ErrorText() override { return chunk_.Errors; }
  std::size_t ErrorBlock() const override { return SIZE_MAX; }
  void ErrorTextFull() override {}

 private:
  BatchChunk& chunk_;
  const bool noteLabels_;
};

}  // namespace

void BatchChunk::Reset() {
  Input.clear();
  Source = {};
  Long = false;
  Output.clear();
  Errors.clear();
  Labels.clear();
  LabelBase = 0;
  AbsUsed = 0;
  Flagged = false;
  Failure = nullptr;
  Compiled = false;
}

std::unique_ptr<BatchChunk> ChunkPool::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (spare_.empty()) return std::make_unique<BatchChunk>();
  std::unique_ptr<BatchChunk> chunk = std::move(spare_.back());
  spare_.pop_back();
  return chunk;
}

void ChunkPool::Give(std::unique_ptr<BatchChunk> chunk) {
  // The storage a chunk of short lines needs, with room to spare.
  constexpr std::size_t kKeptStorage = std::size_t{16} << 20;
  if (chunk->Input.capacity() > kKeptStorage || chunk->Output.capacity() > kKeptStorage ||
      chunk->Errors.capacity() > kKeptStorage) {
    return;
  }
  chunk->Reset();
  std::lock_guard<std::mutex> lock(mutex_);
  spare_.push_back(std::move(chunk));
}

bool CompileChunkLines(LineCompiler& compiling, BatchChunk& chunk, LineSink& sink) {
  bool flagged = false;
  std::int64_t lineNumber = chunk.FirstLine;
  std::string_view rest = chunk.Input;
  // The byte-order mark that editors on Windows put at the start of a UTF-8 file is no
  // character of its first line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (chunk.FirstLine == 1 && rest.starts_with(kByteOrderMark)) {
    rest.remove_prefix(kByteOrderMark.size());
  }
  while (!rest.empty()) {
    const auto* end = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
    std::string_view line = rest.substr(0, end == nullptr ? rest.size() : end - rest.data());
    rest.remove_prefix(end == nullptr ? rest.size() : line.size() + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    flagged |= CompileBatchLine(compiling, line, {chunk.Source, lineNumber++}, sink);
  }
  chunk.Input = TextBuffer();
  return flagged;
}

void CompileChunk(LineCompiler& compiling, BatchChunk& chunk,
                  std::optional<std::int64_t> labelBase) {
  try {
    // The texts get at once the size they typically reach, about 8.3 and 3.6 bytes for a
    // byte of input, so that they are not moved while they grow; no more than a chunk of
    // short lines needs, so that a long line gets no more than it uses.
    const std::size_t typical = std::min(chunk.Input.size(), kTypicalChunk);
    chunk.Output.reserve(typical * 10);
    chunk.Errors.reserve(typical * 4);
    chunk.LabelBase = labelBase.value_or(0);
    compiling.State.Generator.AbsLabelCount = chunk.LabelBase;
    ChunkBuffers buffers(chunk, !labelBase);
    chunk.Flagged = CompileChunkLines(compiling, chunk, buffers);
    chunk.AbsUsed = compiling.State.Generator.AbsLabelCount - chunk.LabelBase;
  } catch (...) {
    chunk.Failure = std::current_exception();
  }
}

}  // namespace exprasm
