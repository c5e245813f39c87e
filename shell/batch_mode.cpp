// Batch mode: standard input is read in large blocks and cut into lines; each line goes
// through the same compiler, with the same state across lines, as a line typed into the
// input box. Standard output and standard error are written from buffers, not per line,
// since batch mode is the program's throughput path.
#include "shell/batch_mode.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/cp437.hpp"
#include "platform/exact_output.hpp"
#include "platform/runtime_failure.hpp"
#include "platform/terminal.hpp"
#include "shell/error_report.hpp"
#include "shell/shell_state.hpp"

namespace exprasm {

namespace {

constexpr std::size_t kReadBlock = 1 << 16;
// Standard error is written whenever this much text has gathered.
constexpr std::size_t kErrorFlushSize = 1 << 16;

// What the screen would show, as lines of text for people: every byte through the glyph
// table, so no byte of an expression reaches a terminal as a control character.
void AppendShown(std::string_view cp437, std::string& out) {
  AppendGlyphs(cp437, GlyphEncoding::kUtf8, out);
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
  }
  return true;
}

// Standard error takes what it can: a failing standard error cannot be reported anywhere,
// so it is not a run-time failure of its own.
void FlushErrors(std::string& errorText) {
  WriteAll(STDERR_FILENO, errorText);
  errorText.clear();
}

// The error report's screen in batch mode: standard error. Clearing the screen drops
// what was printed since the last flush, so that the report for exhausted memory ends up
// as its one line, as it does on the screen.
class ErrorStreamConsole : public Console {
 public:
  void ClearScreen() override { text_.clear(); }
  void Locate(int, int) override {}
  void SetColors(int, int) override {}
  void Print(std::string_view text) override { AppendShown(text, text_); }
  void NewLine() override { text_.push_back('\n'); }
  void ShowCursor(bool) override {}
  void SetCursorShape(int, int) override {}
  int ScreenWidth() const override { return 80; }
  int ScreenHeight() const override { return 25; }
  void Flush() override { FlushErrors(text_); }

 private:
  std::string text_;
};

int ReportFailure(BatchRun& run, int code) {
  FlushErrors(run.ErrorText);
  ErrorStreamConsole console;
  ErrorReport(console, code);
  console.Flush();
  return 1;
}

}  // namespace

void CompileBatchLine(BatchRun& run, std::string_view rawLine, StandardOutput& output) {
  ++run.LineNumber;
  // A line that is valid UTF-8 holds characters, converted like typed keys; any other
  // line is taken as the code page 437 bytes it consists of.
  std::string_view line = rawLine;
  if (!IsAscii(rawLine) && IsValidUtf8(rawLine)) {
    char32_t missing = 0;
    if (!Utf8ToCp437(rawLine, run.LineText, missing)) {
      // Only the code point is named: the character itself might be a control.
      char message[128];
      std::snprintf(message, sizeof message,
                    "exprasm: line %d: the character U+%04X has no code page 437 form; "
                    "the line is not compiled\n",
                    run.LineNumber, static_cast<unsigned>(missing));
      run.ErrorText += message;
      run.AnyFailed = true;
      return;
    }
    line = run.LineText;
  }

  CompilerState& compiler = run.Compiler;
  CompileExpression(run.Tables, line, compiler);

  std::string& shown = run.ErrorText;
  // Tokens and items are pieces of ExprText and the messages are plain text, so when
  // ExprText is printable ASCII everything shown is its own glyph.
  const bool plain = IsPrintableAscii(compiler.ExprText);
  auto show = [plain, &shown](std::string_view cp437) {
    if (plain) {
      shown.append(cp437);
    } else {
      AppendShown(cp437, shown);
    }
  };
  show(" Infix Notion = ");
  for (int i = 1; i <= compiler.Tokens.Count; ++i) {
    show(compiler.Tokens.At(i));
    shown.push_back(' ');
  }
  shown.push_back('\n');
  show(" Reverse Polish Notion = ");
  for (int i = 1; i <= compiler.RpnItems.Count; ++i) {
    show(compiler.RpnItems.At(i));
    shown.push_back(' ');
  }
  // On the screen each message of the generation is followed by a line break, so the first
  // stands behind the last item and every further one on a line of its own.
  for (const std::string& message : compiler.ScreenMessages) {
    show(message);
    shown.push_back('\n');
  }
  if (compiler.ScreenMessages.empty()) shown.push_back('\n');
  if (compiler.ExprError) {
    show(" Error in Expression !");
    shown.push_back('\n');
    run.AnyFailed = true;
  }

  output.Write(kCrLf);
  output.Write(compiler.OutputText);
  output.Write(kCrLf);
}

int RunBatch() {
  BatchRun run;
  try {
    LoadCompilerTables(run.Tables);
    std::unique_ptr<StandardOutput> output = OpenStandardOutput(nullptr);
    // A person reading along on a terminal sees each expression as it is done.
    const bool readAlong = ::isatty(STDOUT_FILENO) || ::isatty(STDERR_FILENO);

    std::string block(kReadBlock, '\0');
    std::string carry;  // the start of a line that continues in the next block
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
      if (got < 0) {
        if (errno == EINTR) continue;
        if (errno == EBADF) break;  // no standard input at all: nothing to compile
        throw RuntimeFailure(WriteFailureCode(errno));
      }
      if (got == 0) break;
      std::string_view rest(block.data(), static_cast<std::size_t>(got));
      for (;;) {
        const auto* end = static_cast<const char*>(std::memchr(rest.data(), '\n', rest.size()));
        if (end == nullptr) break;
        std::string_view line = rest.substr(0, static_cast<std::size_t>(end - rest.data()));
        rest.remove_prefix(line.size() + 1);
        if (!carry.empty()) {
          carry.append(line);
          line = carry;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        CompileBatchLine(run, line, *output);
        carry.clear();
        if (readAlong) {
          FlushErrors(run.ErrorText);
          output->Flush();
        }
      }
      carry.append(rest);
      if (run.ErrorText.size() >= kErrorFlushSize) FlushErrors(run.ErrorText);
    }
    // A last line without its LF counts as a line.
    if (!carry.empty()) CompileBatchLine(run, carry, *output);
    FlushErrors(run.ErrorText);
    output->Flush();
  } catch (const RuntimeFailure& failure) {
    return ReportFailure(run, failure.Code());
  } catch (const std::bad_alloc&) {
    return ReportFailure(run, kOutOfMemory);
  }
  return run.AnyFailed ? 1 : 0;
}

}  // namespace exprasm
