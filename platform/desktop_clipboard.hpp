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
// xclip or xsel where DISPLAY is set, each only if `findOnPath` finds it (it answers the
// file's path, empty for none); the command line starts with the path it found, empty for
// no tool. `environment` answers like getenv.
std::vector<std::string> ChooseClipboardTool(
    const std::function<const char*(const char*)>& environment,
    const std::function<std::string(const std::string&)>& findOnPath);

// The path of the executable file `name` in the first directory of `path` (a PATH value)
// that has one; empty for none. Only absolute directories count: an empty or relative entry
// would mean a directory that depends on where the program was started.
std::string FindOnPath(const std::string& name, const char* path);

class DesktopClipboard {
 public:
  // Looks for the tool once, from the process's environment.
  DesktopClipboard();
  // A tool still running is killed and reaped: none outlives the program.
  ~DesktopClipboard();
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

  // Starts the tool (no shell, by the path found) with `utf8` on its standard input and its
  // output going to /dev/null, and waits for it to end. A tool that has not taken the text
  // and ended within the deadline is killed and reaped; failures are silent. So at most one
  // tool runs at a time, and only while this runs.
  void Hand(std::string_view utf8);

  // The longest a tool may take to take the text and end.
  static constexpr int kDeadlineMs = 500;

 private:
  void EndChild();

  std::vector<std::string> tool_;
  pid_t child_ = -1;
};

}  // namespace exprasm
