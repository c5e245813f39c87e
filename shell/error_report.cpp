// The error report with its table of the failure names it knows, searched in order. The
// code 7, exhausted memory, has a report of its own that wipes the screen.
#include "shell/error_report.hpp"

#include <string_view>

#include "platform/runtime_failure.hpp"

namespace exprasm {
namespace {

struct ErrorName {
  std::string_view Name;
  int Code;
};

// clang-format off
constexpr ErrorName kErrorNameTable[] = {
    {"File Not Found",         53},
    {"File Already Exists",    58},
    {"Disk Full",              61},
    {"Bad File Name",          64},
    {"Permission Denied",      70},
    {"Disk Not Ready",         71},
    {"Disk Media Error",       72},
    {"Rename Across Disks",    74},
    {"Path File Access Error", 75},
    {"Path Not Found",         76},
};
// clang-format on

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

}  // namespace exprasm
