// Where the bytes of a compiled batch line go: the buffers of a chunk that the writer puts
// out later, or the writer itself.
#pragma once

#include <cstddef>

#include "codegen/generator_context.hpp"
#include "frontend/text_buffer.hpp"

namespace exprasm {

class LineSink {
 public:
  // The bytes for standard output are appended here while the line is compiled, and
  // handed to Drain(), if there is one, whenever kDrainBytes have gathered.
  virtual TextBuffer& OutputText() = 0;
  virtual OutputDrain* Drain() = 0;
  // The line's bytes are all appended, from `lineStart` on unless a drain took them;
  // `labels`: they hold ABS labels.
  virtual void OutputDone(std::size_t lineStart, bool labels) = 0;
  // The text for standard error, in UTF-8, is appended here; once it has grown to
  // ErrorBlock(), ErrorTextFull() is called, which may hand it on and empty it.
  virtual TextBuffer& ErrorText() = 0;
  virtual std::size_t ErrorBlock() const = 0;
  virtual void ErrorTextFull() = 0;

 protected:
  ~LineSink() = default;
};

}  // namespace exprasm
