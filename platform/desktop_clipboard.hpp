// The desktop's own clipboard tool (wl-copy, xclip or xsel), for terminals that ignore
// OSC 52. Handing text over is best effort: it never fails loudly and never waits long.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exprasm {

// The command line of the tool to use: wl-copy where WAYLAND_DISPLAY is set, else
// xclip or xsel where DISPLAY is set, each only if `onPath` finds it; empty for none.
// `environment` answers like getenv.
std::vector<std::string> ChooseClipboardTool(
    const std::function<const char*(const char*)>& environment,
    const std::function<bool(const std::string&)>& onPath);

// True when an executable file `name` is in a directory of `path` (a PATH value).
bool IsOnPath(const std::string& name, const char* path);

class DesktopClipboard {
 public:
  // Looks for the tool once, from the process's environment.
  DesktopClipboard();
  // Takes the children that are done; a running tool is left to end on its own.
  ~DesktopClipboard();
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

  // Starts the tool (no shell) with `utf8` on its standard input and its output going
  // to /dev/null. Gives up silently when the tool cannot start or takes too long.
  void Hand(std::string_view utf8);

 private:
  void ReapFinished();

  std::vector<std::string> tool_;
  std::vector<pid_t> children_;
};

}  // namespace exprasm
