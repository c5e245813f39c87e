// A batch line: its text read as UTF-8 or as code page 437, compiled, and its results
// handed to the sink, the generated text of a long line while it is generated.
#include "shell/batch/batch_line.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>

#include "platform/cp437.hpp"
#include "shell/batch/batch_chunk.hpp"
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

// "FILE:LINE:COLUMN: ", the form in which compilers name a place for editors, written into
// `named`. COLUMN counts characters from 1; every byte of a line as compiled is one.
std::string_view NamedPlace(LinePlace place, std::size_t column, std::string& named) {
  std::array<char, 48> numbers;
  const int length = std::snprintf(numbers.data(), numbers.size(),
                                   ":%lld:%zu: ", static_cast<long long>(place.Number), column);
  named.assign(place.Source);
  named.append(numbers.data(), static_cast<std::size_t>(length));
  return named;
}

// The line as code page 437 text: a line that is valid UTF-8 holds characters, converted
// like typed keys; any other line is the code page 437 bytes it consists of. False, with
// the line named on standard error, when a character has no code page 437 form.
bool ReadLine(LineCompiler& compiling, std::string_view& line, LinePlace place, LineSink& sink) {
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
  // The conversion stopped at the character: what it holds is the characters before it.
  const std::size_t column = compiling.LineText.size() + 1;
  // No list is printed, so the line the sink holds is never read.
  ErrorTextSink shown(sink, true, compiling.State.ExprText.View());
  shown.PrintUtf8(NamedPlace(place, column, compiling.Named));
  shown.Print({message, static_cast<std::size_t>(length)});
  return false;
}

// The lists of a long line get their room at once: none has more than an entry for each
// byte and its end mark, and room never written takes no memory, where a list grown by
// doubling stands twice while it is copied into its new room. The items take the tokens'
// room. Where the address space has no such room, the lists grow as they go.
void ReserveForLongLine(CompilerState& compiler, std::size_t bytes) {
  const std::size_t most = bytes + 1;
  try {
    compiler.Tokens.Entries.reserve(most);
    compiler.Rpn.OperatorStack.reserve(most);
    compiler.Rpn.UnmatchedPlaces.reserve(most);
    compiler.Generator.OperandStack.reserve(most);
    compiler.ScreenMessages.reserve(most);
    compiler.Messages.reserve(most);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace

bool CompileBatchLine(LineCompiler& compiling, std::string_view rawLine, LinePlace place,
                      LineSink& sink) {
  std::string_view line = rawLine;
  const bool printable = IsPrintableAscii(rawLine);
  if (!printable && !ReadLine(compiling, line, place, sink)) return true;

  CompilerState& compiler = compiling.State;
  const bool longLine = line.size() >= compiling.LongLine;
  if (longLine) ReserveForLongLine(compiler, line.size());
  ReadExpression(line, compiler);
  // Upper-cased, a converted long line is needed no more.
  if (longLine) std::string().swap(compiling.LineText);

  // Tokens, items and messages are pieces of ExprText or plain text; the upper-cased
  // form of a printable line is printable too. The infix line is shown before the items
  // are made, which may take the tokens' room.
  ErrorTextSink shown(sink, printable || IsPrintableAscii(compiler.ExprText),
                      compiler.ExprText.View());
  if (!compiling.Quiet) RenderInfixText(compiler, shown);

  TextBuffer& out = sink.OutputText();
  const std::size_t lineStart = out.size();
  const std::int64_t labelsBefore = compiler.Generator.AbsLabelCount;
  out.append(kCrLf);
  CompileTokens(compiler, out, sink.Drain(),
                longLine ? ItemRoom::kOverTokens : ItemRoom::kBesideTokens);
  out.append(kCrLf);
  sink.OutputDone(lineStart, compiler.Generator.AbsLabelCount != labelsBefore);

  if (!compiling.Quiet) RenderResultText(compiler, shown);
  ForEachMessage(compiler, [&](std::string_view message, std::size_t at) {
    shown.PrintUtf8(NamedPlace(place, at + 1, compiling.Named));
    shown.Print(message);
    shown.NewLine();
  });
  return compiler.ExprError || HasMessages(compiler);
}

}  // namespace exprasm
