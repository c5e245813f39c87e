// The input as it arrives in reads, cut into chunks of whole lines, each numbered with the
// number of its first line: the one place where lines are counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "shell/batch/batch_chunk.hpp"

namespace exprasm {

class InputCutter {
 public:
  // A chunk is cut once it holds `chunkBytes` and a whole line.
  InputCutter(std::size_t readBlock, std::size_t chunkBytes, ChunkPool& pool)
      : readBlock_(readBlock), chunkBytes_(chunkBytes), pool_(pool), current_(pool.Take()) {}

  std::size_t ReadBlock() const { return readBlock_; }

  // The next input begins: its lines are counted from 1 and named after `source`, which
  // outlives the run. Called after Rest(), when no line of the input before is left.
  void Begin(std::string_view source) {
    source_ = source;
    nextLine_ = 1;
  }

  // Room for one read at the end of the current chunk: the bytes are read into the
  // chunk itself, so a long line stands in memory once.
  char* Room();

  // `got` bytes arrived in the room (0 after a failed read). Returns a chunk once the
  // current one has grown to its size and holds a whole line.
  std::unique_ptr<BatchChunk> Took(std::size_t got);

  // The whole lines that have arrived, if any.
  std::unique_ptr<BatchChunk> WholeLines() { return linesEnd_ > 0 ? Cut() : nullptr; }

  // At the end of the input: what is left, a last line without LF included, if any.
  std::unique_ptr<BatchChunk> Rest();

 private:
  std::unique_ptr<BatchChunk> Cut();

  const std::size_t readBlock_;
  const std::size_t chunkBytes_;
  ChunkPool& pool_;
  std::unique_ptr<BatchChunk> current_;
  std::size_t filled_ = 0;
  std::size_t linesEnd_ = 0;  // the end of the last whole line in the current chunk; 0 none
  std::int64_t nextLine_ = 1;
  std::string_view source_ = "<stdin>";
};

}  // namespace exprasm
