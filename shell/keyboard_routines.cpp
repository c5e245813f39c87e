// The keyboard waits of the shell. They block in the keyboard's own read, which sleeps
// until a key arrives: an idle program uses no CPU.
#include "shell/keyboard_routines.hpp"

namespace exprasm {
namespace {

// What was drawn or written so far must be visible while the program waits.
void FlushBeforeWaiting(ShellDevices& devices) {
  devices.Screen.Flush();
  devices.Output.Flush();
}

}  // namespace

void FlushKeyboard(ShellDevices& devices) {
  devices.Keys.DiscardPending();
}

void WaitForKey(ShellDevices& devices, std::string& keyText) {
  FlushBeforeWaiting(devices);
  devices.Keys.ReadKey(keyText);
}

void WaitForKeyPress(ShellDevices& devices) {
  FlushBeforeWaiting(devices);
  devices.Keys.DiscardPending();
  std::string key;
  devices.Keys.ReadKey(key);
}

}  // namespace exprasm
