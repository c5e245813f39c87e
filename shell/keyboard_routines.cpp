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

KeyWait WaitForKey(ShellDevices& devices, std::string& keyText) {
  FlushBeforeWaiting(devices);
  return devices.Keys.ReadKey(keyText);
}

void WaitForKeyPress(ShellDevices& devices) {
  FlushBeforeWaiting(devices);
  devices.Keys.DiscardPending();
  std::string key;
  // A new window size only needs the screen drawn again, which the keyboard's wait does.
  while (devices.Keys.ReadKey(key) == KeyWait::kResized) {
  }
}

}  // namespace exprasm
