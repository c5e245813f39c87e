// Hands clipboard text to the desktop's tool, started with posix_spawn by the path that the
// PATH search found and fed through a non-blocking pipe with a short deadline, so a tool that
// hangs cannot stall exprasm; one that is still running at the deadline is killed.
#include "platform/desktop_clipboard.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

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

using Clock = std::chrono::steady_clock;

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

// Writes as much of `bytes` as the tool takes before the deadline.
void FeedPipe(int fd, std::string_view bytes, Clock::time_point deadline) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;  // EPIPE: the tool quit
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd ready{fd, POLLOUT, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}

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
}

DesktopClipboard::~DesktopClipboard() {
  EndChild();
}

void DesktopClipboard::Hand(std::string_view utf8) {
  EndChild();
  if (tool_.empty()) return;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDeadlineMs);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  // Neither end may leak into other children; the tool gets its end as standard input.
  fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
  fcntl(pipeFds[1], F_SETFD, FD_CLOEXEC);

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
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
  // A session of its own, so the tool keeps serving the text after the terminal closes.
  flags |= POSIX_SPAWN_SETSID;
#endif
  posix_spawnattr_setflags(&attributes, flags);

  std::vector<char*> arguments;
  for (std::string& argument : tool_)
    arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  pid_t child;
  int spawned = posix_spawn(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  CloseQuietly(pipeFds[0]);
  if (spawned != 0) {
    CloseQuietly(pipeFds[1]);
    return;
  }
  child_ = child;
  int fileFlags = fcntl(pipeFds[1], F_GETFL);
  if (fileFlags >= 0) fcntl(pipeFds[1], F_SETFL, fileFlags | O_NONBLOCK);
  FeedPipe(pipeFds[1], utf8, deadline);
  CloseQuietly(pipeFds[1]);
  // The tools take the text and end at once (those that serve the selection leave a process
  // of their own behind), so the wait is short; a tool that hangs ends at the deadline.
  while (Clock::now() < deadline) {
    int status;
    pid_t result = waitpid(child_, &status, WNOHANG);
    if (result == child_ || (result < 0 && errno != EINTR)) {
      child_ = -1;
      return;
    }
    usleep(2000);
  }
  EndChild();
}

void DesktopClipboard::EndChild() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  int status;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

}  // namespace exprasm
