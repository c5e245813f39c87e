// Cutting the input into chunks of whole lines.
#include "shell/batch/input_cutter.hpp"

#include <algorithm>
#include <cstring>

namespace exprasm {

namespace {

// The line feeds of `text`: memchr passes over a line's bytes at once, where std::count
// takes three instructions a byte.
std::int64_t CountLines(std::string_view text) {
  std::int64_t count = 0;
  const char* const end = text.data() + text.size();
  for (const char* at = text.data();
       (at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr; ++at) {
    ++count;
  }
  return count;
}

}  // namespace

char* InputCutter::Room() {
  TextBuffer& input = current_->Input;
  filled_ = input.size();
  return input.Room(readBlock_);
}

std::unique_ptr<BatchChunk> InputCutter::Took(std::size_t got) {
  TextBuffer& input = current_->Input;
  input.Commit(got);
  const void* end = got == 0 ? nullptr : ::memrchr(input.data() + filled_, '\n', got);
  if (end != nullptr) linesEnd_ = static_cast<const char*>(end) - input.data() + 1;
  if (input.size() >= chunkBytes_ && linesEnd_ > 0) return Cut();
  return nullptr;
}

std::unique_ptr<BatchChunk> InputCutter::Rest() {
  if (current_->Input.empty()) return nullptr;
  linesEnd_ = current_->Input.size();
  return Cut();
}

std::unique_ptr<BatchChunk> InputCutter::Cut() {
  std::unique_ptr<BatchChunk> next = pool_.Take();
  TextBuffer& input = current_->Input;
  next->Input.append(input.View().substr(linesEnd_));
  input.Truncate(linesEnd_);
  // A long line grew its buffer by doubling; it is cut to size before the line is
  // compiled, when the copy costs no more than the compile's own memory.
  current_->Long = input.size() >= kLongInput;
  if (current_->Long && input.capacity() - input.size() > input.size() / 8) {
    input.ShrinkToFit();
  }
  current_->FirstLine = nextLine_;
  current_->Source = source_;
  nextLine_ += CountLines(input);
  linesEnd_ = 0;
  std::swap(current_, next);
  return next;
}

}  // namespace exprasm
