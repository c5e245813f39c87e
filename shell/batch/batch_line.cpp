// A batch line: its text read as UTF-8 or as code page 437, compiled, and its results
// handed to the sink, the generated text of a long line while it is generated.
#include "shell/batch/batch_line.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/cp437.hpp"
#include "shell/batch/error_text.hpp"

namespace exprasm {

namespace {

// Whether every byte is printable ASCII, 0x20..0x7E: its own glyph, and no UTF-8 to read.
bool IsPrintableAscii(std::string_view text) {
  unsigned char outside = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    outside |= static_cast<unsigned char>((byte < 0x20) | (byte > 0x7E));
  }
  return outside == 0;
}

bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// "exprasm: line N: ", written into `buffer`.
std::string_view LinePrefix(std::int64_t lineNumber, std::array<char, 48>& buffer) {
  const int length = std::snprintf(buffer.data(), buffer.size(),
                                   "exprasm: line %lld: ", static_cast<long long>(lineNumber));
  return {buffer.data(), static_cast<std::size_t>(length)};
}

// The line as code page 437 text: a line that is valid UTF-8 holds characters, converted
// like typed keys; any other line is the code page 437 bytes it consists of. False, with
// the line named on standard error, when a character has no code page 437 form.
bool ReadLine(LineCompiler& compiling, std::string_view& line, std::int64_t lineNumber,
              LineSink& sink) {
  if (IsAscii(line) || !IsValidUtf8(line)) return true;
  char32_t missing = 0;
  if (Utf8ToCp437(line, compiling.LineText, missing)) {
    line = compiling.LineText;
    return true;
  }
  // Only the code point is named: the character itself might be a control.
  char message[96];
  const int length = std::snprintf(message, sizeof message,
                                   "the character U+%04X has no code page 437 form; the line is "
                                   "not compiled\n",
                                   static_cast<unsigned>(missing));
  std::array<char, 48> prefix;
  ErrorTextSink shown(sink, true, compiling.Padded.Assign({}));
  shown.Print(LinePrefix(lineNumber, prefix));
  shown.Print({message, static_cast<std::size_t>(length)});
  return false;
}

}  // namespace

bool CompileBatchLine(LineCompiler& compiling, std::string_view rawLine, LinePlace place,
                      LineSink& sink) {
  const std::int64_t lineNumber = place.Number;
  std::string_view line = rawLine;
  const bool printable = IsPrintableAscii(rawLine);
  if (!printable && !ReadLine(compiling, line, lineNumber, sink)) return true;

  CompilerState& compiler = compiling.State;
  TextBuffer& out = sink.OutputText();
  const std::size_t lineStart = out.size();
  const std::int64_t labelsBefore = compiler.Generator.AbsLabelCount;
  out.append(kCrLf);
  CompileExpression(line, compiler, out, sink.Drain());
  out.append(kCrLf);
  sink.OutputDone(lineStart, compiler.Generator.AbsLabelCount != labelsBefore);

  // Tokens, items and messages are pieces of ExprText or plain text; the upper-cased
  // form of a printable line is printable too.
  ErrorTextSink shown(sink, printable || IsPrintableAscii(compiler.ExprText),
                      compiling.Padded.Assign(compiler.ExprText));
  if (!compiling.Quiet) RenderScreenText(compiler, shown);
  std::array<char, 48> prefix;
  for (std::string_view message : compiler.Messages) {
    shown.Print(LinePrefix(lineNumber, prefix));
    shown.Print(message);
    shown.NewLine();
  }
  return compiler.ExprError || compiler.Rpn.RpnFailed || !compiler.Messages.empty();
}

}  // namespace exprasm
