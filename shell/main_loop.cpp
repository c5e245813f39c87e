// The start-up sequence and the main loop: every pass starts on an empty screen with the
// previous line offered again, and Esc in the editor is the only normal way out.
#include "shell/main_loop.hpp"

#include <new>
#include <string>

#include "platform/runtime_failure.hpp"
#include "shell/error_report.hpp"
#include "shell/expression_driver.hpp"
#include "shell/line_editor.hpp"

namespace exprasm {
namespace {

constexpr std::size_t kFirstTemplateLength = 64;

}  // namespace

void MainLoop(ShellState& state, ShellDevices& devices) {
  state.InputTemplate.assign(kFirstTemplateLength, ' ');
  for (;;) {
    devices.Screen.ClearScreen();
    const std::string line = ReadExpressionLine(state, devices, state.InputTemplate);
    if (state.LastKey == kKeyEsc) return;
    ProcessExpression(state, devices, line);
  }
}

int RunProgram(ShellState& state, ShellDevices& devices) {
  // From here on every run-time failure ends in the error report.
  try {
    MainLoop(state, devices);
    return 0;
  } catch (const RuntimeFailure& failure) {
    ErrorReport(devices.Screen, failure.Code());
  } catch (const std::bad_alloc&) {
    ErrorReport(devices.Screen, kOutOfMemory);
  }
  return 1;
}

}  // namespace exprasm
