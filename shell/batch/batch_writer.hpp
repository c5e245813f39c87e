// Where batch mode's text goes: standard error gathered into blocks and standard output
// through the platform, or two strings for the tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/standard_output.hpp"

namespace exprasm {

// Standard error is written whenever this much text has gathered.
inline constexpr std::size_t kErrorBlock = std::size_t{64} * 1024;

class BatchWriter {
 public:
  virtual ~BatchWriter() = default;
  virtual void WriteErrors(std::string_view text) = 0;
  virtual void WriteOutput(std::string_view bytes) = 0;
  // Standard error first: a line's screen lines come before its generated text.
  virtual void Flush() = 0;
};

// The program's streams. A failing standard error cannot be reported anywhere, so it is
// not a run-time failure: after the first failed write nothing more is written to it, the
// run goes on writing standard output, and its status tells of the loss.
class StreamWriter final : public BatchWriter {
 public:
  void Open();
  void WriteErrors(std::string_view text) override;
  void WriteOutput(std::string_view bytes) override { output_->Write(bytes); }
  void Flush() override;
  void FlushErrors();
  // Whether a write to standard error failed. Read once the writing has stopped.
  bool ErrorsLost() const { return errorsLost_; }

 private:
  void WriteErrorsNow(std::string_view text);

  std::unique_ptr<StandardOutput> output_;
  std::string errors_;
  bool errorsLost_ = false;
};

class TextWriter final : public BatchWriter {
 public:
  TextWriter(std::string& output, std::string& errors) : output_(output), errors_(errors) {}
  void WriteErrors(std::string_view text) override { errors_.append(text); }
  void WriteOutput(std::string_view bytes) override { output_.append(bytes); }
  void Flush() override {}

 private:
  std::string& output_;
  std::string& errors_;
};

}  // namespace exprasm
