// Hands clipboard text to the desktop's tool, started with posix_spawn by the path that the
// PATH search found, in a process group of its own, and fed through a non-blocking pipe while
// the program waits for keys; a tool still running at its deadline is ended with its group.
#include "platform/desktop_clipboard.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdlib>

#include "platform/descriptors.hpp"

extern char** environ;

namespace exprasm {

namespace {

// The tools, in the order they are tried, with the display each one needs.
struct ClipboardTool {
  const char* Display;
  std::vector<std::string> CommandLine;
};

const ClipboardTool kClipboardTools[] = {
    {"WAYLAND_DISPLAY", {"wl-copy"}},
    {"DISPLAY", {"xclip", "-selection", "clipboard"}},
    {"DISPLAY", {"xsel", "--clipboard", "--input"}},
};

}  // namespace

std::vector<std::string> ChooseClipboardTool(
    const std::function<const char*(const char*)>& environment,
    const std::function<std::string(const std::string&)>& findOnPath) {
  for (const ClipboardTool& tool : kClipboardTools) {
    const char* display = environment(tool.Display);
    if (display == nullptr || display[0] == '\0') continue;
    std::string file = findOnPath(tool.CommandLine[0]);
    if (file.empty()) continue;
    std::vector<std::string> commandLine = tool.CommandLine;
    commandLine[0] = std::move(file);
    return commandLine;
  }
  return {};
}

std::string FindOnPath(const std::string& name, const char* path) {
  if (path == nullptr) return {};
  std::string_view rest = path;
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    // An empty entry would mean the current directory, which is never searched here.
    if (directory.starts_with('/')) {
      std::string file = std::string(directory) + "/" + name;
      struct stat info;
      if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          access(file.c_str(), X_OK) == 0) {
        return file;
      }
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

DesktopClipboard::DesktopClipboard() {
  const char* path = std::getenv("PATH");
  tool_ = ChooseClipboardTool([](const char* name) { return std::getenv(name); },
                              [path](const std::string& name) { return FindOnPath(name, path); });
#ifdef PR_SET_CHILD_SUBREAPER
  // The tools leave a process behind that serves the selection once the tool has ended;
  // as the program's own child it can be reaped and ended like the tool. The program starts
  // no other children.
  if (!tool_.empty()) prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

DesktopClipboard::~DesktopClipboard() {
  EndTool();
}

void DesktopClipboard::Hand(std::string_view utf8) {
  EndTool();
  if (tool_.empty()) return;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  // Neither end may take a standard stream's number or leak into other children; the tool
  // gets its end as standard input.
  for (int& end : pipeFds)
    end = MoveAboveStandardStreams(end);
  if (pipeFds[0] < 0 || pipeFds[1] < 0) {
    for (int end : pipeFds)
      if (end >= 0) close(end);
    return;
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // exprasm ignores SIGPIPE and SIGXFSZ and blocks nothing; the tool gets the usual defaults.
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &mask);
  // A process group of its own (numbered by the tool), so that the tool and whatever it
  // starts can be ended together, and no signal of the terminal's keys reaches them.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> arguments;
  for (std::string& argument : tool_)
    arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  pid_t child;
  int spawned = posix_spawn(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipeFds[0]);
  if (spawned != 0) {
    close(pipeFds[1]);
    return;
  }
  SetGroup(child);
  toolRunning_ = true;
  deadline_ = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
  pipe_ = pipeFds[1];
  fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
  text_ = utf8;
  fed_ = 0;
  Feed();
}

void DesktopClipboard::Feed() {
  while (pipe_ >= 0 && fed_ < text_.size()) {
    const ssize_t n = write(pipe_, text_.data() + fed_, text_.size() - fed_);
    if (n > 0) {
      fed_ += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;  // the rest once the pipe takes more
    } else {
      break;  // EPIPE: the tool takes no more
    }
  }
  // All of it, or all the tool takes: the end of its input.
  ClosePipe();
}

void DesktopClipboard::ClosePipe() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  text_.clear();
  text_.shrink_to_fit();
  fed_ = 0;
}

void DesktopClipboard::Reap() {
  while (group_ > 0) {
    int status;
    const pid_t ended = waitpid(-group_, &status, WNOHANG);
    if (ended > 0) {
      if (ended == group_) toolRunning_ = false;
      continue;
    }
    if (ended < 0 && errno == EINTR) continue;
    if (ended < 0) {
      // No child of the program is left in the group: nothing of it is in reach any more.
      toolRunning_ = false;
      SetGroup(-1);
    }
    return;  // 0: the rest still runs
  }
}

void DesktopClipboard::Tend() {
  if (pipe_ >= 0) Feed();
  Reap();
  if (toolRunning_ && Clock::now() >= deadline_) EndTool();
}

void DesktopClipboard::EndTool() {
  ClosePipe();
  if (group_ > 0) {
    // A child of the program in the group, ended or not, still holds its number: the
    // signal reaches the tool's processes and no other.
    kill(-group_, SIGKILL);
    int status;
    while (waitpid(-group_, &status, 0) > 0 || errno == EINTR) {
    }
  }
  toolRunning_ = false;
  SetGroup(-1);
}

int DesktopClipboard::MillisecondsToNext() const {
  if (!toolRunning_) return -1;
  const auto left = deadline_ - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  // Rounded up, so that the wait does not wake just before the deadline.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

int DesktopClipboard::DescriptorToWrite() const {
  return pipe_ >= 0 && fed_ < text_.size() ? pipe_ : -1;
}

void DesktopClipboard::SetGroup(pid_t group) {
  if (group == group_) return;
  group_ = group;
  if (watcher_) watcher_(group_);
}

}  // namespace exprasm
