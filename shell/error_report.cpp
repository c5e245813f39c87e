// The error report with its table of the failure names it knows, searched in order. The
// code 7, exhausted memory, has a report of its own that wipes the screen.
#include "shell/error_report.hpp"

#include <unistd.h>

#include <string_view>

#include "platform/cp437.hpp"
#include "platform/exact_output.hpp"
#include "platform/runtime_failure.hpp"

namespace exprasm {
namespace {

struct ErrorName {
  std::string_view Name;
  int Code;
};

// clang-format off
constexpr ErrorName kErrorNameTable[] = {
    {"File Not Found",         kFileNotFound},
    {"File Already Exists",    kFileAlreadyExists},
    {"Disk Full",              kDiskFull},
    {"Bad File Name",          kBadFileName},
    {"Permission Denied",      kPermissionDenied},
    {"Disk Not Ready",         kDiskNotReady},
    {"Disk Media Error",       kDiskMediaError},
    {"Rename Across Disks",    kRenameAcrossDisks},
    {"Path File Access Error", kPathFileAccessError},
    {"Path Not Found",         kPathNotFound},
};
// clang-format on

// The error report's screen in batch mode: standard error. Clearing the screen drops
// what was printed since the last flush, so that the report for exhausted memory ends up
// as its one line, as it does on the screen.
class ErrorStreamConsole final : public Console {
 public:
  void ClearScreen() override { text_.clear(); }
  void Locate(int /*row*/, int /*column*/) override {}
  void SetColors(int /*foreground*/, int /*background*/) override {}
  void Print(std::string_view text) override { AppendGlyphs(text, GlyphEncoding::kUtf8, text_); }
  void NewLine() override { text_.push_back('\n'); }
  void ShowCursor(bool /*visible*/) override {}
  void SetCursorShape(int /*startLine*/, int /*endLine*/) override {}
  int ScreenWidth() const override { return 80; }
  int ScreenHeight() const override { return 25; }
  void Flush() override {
    WriteAll(STDERR_FILENO, text_);
    text_.clear();
  }

 private:
  std::string text_;
};

}  // namespace

std::string FormatNumber(int value) {
  std::string text = value < 0 ? "-" : " ";
  // Through a wider type, so that the most negative value has digits too.
  const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
  text += std::to_string(magnitude);
  text += ' ';
  return text;
}

void ErrorReport(Console& screen, int errorCode) {
  screen.Print("error " + FormatNumber(errorCode));
  screen.NewLine();
  for (const ErrorName& entry : kErrorNameTable) {
    // Out of memory leaves nothing but its own line on the screen.
    if (errorCode == kOutOfMemory) {
      screen.ClearScreen();
      screen.Print("OUT OF MEMORY !: Reboot ");
      screen.NewLine();
      screen.Flush();
      return;
    }
    if (errorCode == entry.Code) {
      screen.Print("ERROR is ");
      screen.Print(entry.Name);
      screen.NewLine();
    }
  }
  screen.Print(FormatNumber(errorCode));
  screen.NewLine();
  screen.Flush();
}

int ReportFailureOnStandardError(int code) {
  if (code == kOutOfMemory) {
    // Written as it stands: the report of exhausted memory must not need memory itself.
    WriteAll(STDERR_FILENO, "OUT OF MEMORY !: Reboot \n");
    return 1;
  }
  ErrorStreamConsole console;
  ErrorReport(console, code);
  console.Flush();
  return 1;
}

}  // namespace exprasm
