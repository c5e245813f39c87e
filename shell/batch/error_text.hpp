// The screen lines as standard error takes them: every byte as its glyph in UTF-8, so
// no byte of an expression reaches a terminal as a control character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shell/batch/line_sink.hpp"
#include "shell/compile_expression.hpp"

namespace exprasm {

class ErrorTextSink {
 public:
  // `plain`: every text to be printed is printable ASCII, which is its own glyphs. `line`
  // is the lists' line, padded.
  ErrorTextSink(LineSink& sink, bool plain, PaddedView line)
      : sink_(sink),
        out_(sink.ErrorText()),
        block_(sink.ErrorBlock()),
        plain_(plain),
        line_(line) {}
  void Print(std::string_view cp437) {
    if (plain_ && cp437.size() <= block_) {
      out_.append(cp437);
      if (out_.size() >= block_) sink_.ErrorTextFull();
      return;
    }
    PrintInBlocks(cp437);
  }
  // Text that is UTF-8 already, such as the name of a file, as it stands.
  void PrintUtf8(std::string_view utf8) {
    out_.append(utf8);
    if (out_.size() >= block_) sink_.ErrorTextFull();
  }
  void PrintList(const TextList& list);
  void NewLine() { out_.push_back('\n'); }

 private:
  void PrintInBlocks(std::string_view cp437);

  LineSink& sink_;
  TextBuffer& out_;
  const std::size_t block_;
  const bool plain_;
  const PaddedView line_;
  TextBuffer joined_;   // a list of a text that is not printable ASCII
  std::string glyphs_;  // the glyphs of such a text
};

// What the screen shows of a compiled line, as plain lines: the infix line, the reverse
// Polish line with the generation's screen messages, and the rejection message.
void RenderScreenText(const CompilerState& compiler, ErrorTextSink& shown);
// The same in two parts: the infix line, which needs Tokens, and the rest.
void RenderInfixText(const CompilerState& compiler, ErrorTextSink& shown);
void RenderResultText(const CompilerState& compiler, ErrorTextSink& shown);

}  // namespace exprasm
