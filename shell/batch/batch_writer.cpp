// The program's streams for batch mode.
#include "shell/batch/batch_writer.hpp"

#include <unistd.h>

#include "platform/exact_output.hpp"
#include "platform/terminal.hpp"

namespace exprasm {

// Has to run before the first WriteOutput, which uses output_ unchecked; Flush alone allows for a
// null one.
void StreamWriter::Open() {
  output_ = OpenStandardOutput(nullptr);
}

void StreamWriter::WriteErrors(std::string_view text) {
  if (errorsLost_) return;
  // With 65,000 bytes gathered, a text of 600 would reach the 65,536 limit: the 65,000 go out
  // first and the 600 start the next block.
  if (errors_.size() + text.size() >= kErrorBlock) {
    FlushErrors();
    if (text.size() >= kErrorBlock) {
      WriteErrorsNow(text);
      return;
    }
  }
  errors_.append(text);
}

void StreamWriter::WriteErrorsNow(std::string_view text) {
  if (!errorsLost_ && !text.empty()) errorsLost_ = WriteAll(STDERR_FILENO, text) != 0;
}

void StreamWriter::Flush() {
  FlushErrors();
  if (output_) output_->Flush();
}

void StreamWriter::FlushErrors() {
  WriteErrorsNow(errors_);
  // Cleared even when the write failed, so lost text is not kept.
  errors_.clear();
}

}  // namespace exprasm
