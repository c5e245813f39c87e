// The desktop's own clipboard tool (wl-copy, xclip or xsel), for terminals that ignore
// OSC 52. Handing text over is best effort: it never fails loudly and never holds up the
// program, and no process of a tool outlives it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_work.hpp"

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

// One tool at a time, in a process group of its own. The tool is fed and reaped from Tend,
// which the wait for keys calls when the tool's pipe takes bytes, at the deadline and (on
// SIGCHLD) when a child ends. A tool that has not ended by the deadline is ended with its
// whole group; what a tool that ended in time leaves in its group (the tools serve the
// selection from a process of their own) is ended with the next tool or with the program.
// On Linux the program is made a subreaper of its children's orphans, so that such a
// process stays in reach once its tool has ended; elsewhere it is out of reach then.
// Writes to the tool's pipe rely on SIGPIPE being ignored, as the program does.
class DesktopClipboard : public BackgroundWork {
 public:
  // Told the tool's process group whenever it changes (-1 for none), so that a way out of
  // the program that runs no destructor can still end it.
  using GroupWatcher = std::function<void(pid_t group)>;

  // Looks for the tool once, from the process's environment.
  DesktopClipboard();
  // Ends what is left of the tool: none of it outlives the program.
  ~DesktopClipboard() override;
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

  void WatchGroup(GroupWatcher watcher) { watcher_ = std::move(watcher); }

  // Ends what is left of the previous tool, starts the tool (no shell, by the path found)
  // with `utf8` to come on its standard input and its output going to /dev/null, writes
  // what the pipe takes at once and returns. Failures are silent.
  void Hand(std::string_view utf8);

  // Ends the tool's whole group, whatever is left of it, and reaps it.
  void EndTool();

  // Until the deadline while the tool runs; -1 otherwise.
  int MillisecondsToNext() const override;
  // The tool's pipe while text is left to feed it; -1 otherwise.
  int DescriptorToWrite() const override;
  // Feeds the tool what its pipe takes, reaps what of it has ended, and ends its group if
  // the tool runs past the deadline.
  void Tend() override;

  // The longest a tool may take to take the text and end.
  static constexpr int kDeadlineMs = 500;

 private:
  using Clock = std::chrono::steady_clock;

  void Feed();
  void ClosePipe();
  void Reap();
  void SetGroup(pid_t group);

  std::vector<std::string> tool_;
  GroupWatcher watcher_;
  // The tool's process group (the tool's own process id); -1 once no process of it is left
  // that is a child of the program. While it is set, a child in it (running or not yet
  // reaped) keeps the number from passing to another group.
  pid_t group_ = -1;
  // The tool itself has not been reaped yet.
  bool toolRunning_ = false;
  Clock::time_point deadline_;
  int pipe_ = -1;
  std::string text_;
  std::size_t fed_ = 0;
};

}  // namespace exprasm
