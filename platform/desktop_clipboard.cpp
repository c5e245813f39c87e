// Hands clipboard text to the desktop's tool, started with posix_spawnp and fed through
// a non-blocking pipe with a short deadline, so a tool that hangs cannot stall exprasm.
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

// The longest the tool may take to accept the text.
constexpr std::chrono::milliseconds kHandDeadline{250};

void CloseQuietly(int fd) {
  if (fd >= 0) close(fd);
}

// Writes as much of `bytes` as the tool takes before the deadline.
void FeedPipe(int fd, std::string_view bytes) {
  auto deadline = std::chrono::steady_clock::now() + kHandDeadline;
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return;  // EPIPE: the tool quit
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd ready{fd, POLLOUT, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}

}  // namespace

std::vector<std::string> ChooseClipboardTool(
    const std::function<const char*(const char*)>& environment,
    const std::function<bool(const std::string&)>& onPath) {
  for (const ClipboardTool& tool : kClipboardTools) {
    const char* display = environment(tool.Display);
    if (display == nullptr || display[0] == '\0') continue;
    if (onPath(tool.CommandLine[0])) return tool.CommandLine;
  }
  return {};
}

bool IsOnPath(const std::string& name, const char* path) {
  if (path == nullptr) return false;
  std::string_view rest = path;
  while (true) {
    std::size_t colon = rest.find(':');
    std::string_view directory = rest.substr(0, colon);
    // An empty entry would mean the current directory, which is never searched here.
    if (!directory.empty()) {
      std::string file = std::string(directory) + "/" + name;
      struct stat info;
      if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          access(file.c_str(), X_OK) == 0) {
        return true;
      }
    }
    if (colon == std::string_view::npos) return false;
    rest.remove_prefix(colon + 1);
  }
}

DesktopClipboard::DesktopClipboard() {
  const char* path = std::getenv("PATH");
  tool_ = ChooseClipboardTool([](const char* name) { return std::getenv(name); },
                              [path](const std::string& name) { return IsOnPath(name, path); });
}

DesktopClipboard::~DesktopClipboard() {
  ReapFinished();
}

void DesktopClipboard::Hand(std::string_view utf8) {
  ReapFinished();
  if (tool_.empty()) return;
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
  // exprasm ignores SIGPIPE and blocks nothing; the tool gets the usual defaults.
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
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
  int spawned =
      posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  CloseQuietly(pipeFds[0]);
  if (spawned != 0) {
    CloseQuietly(pipeFds[1]);
    return;
  }
  children_.push_back(child);
  int fileFlags = fcntl(pipeFds[1], F_GETFL);
  if (fileFlags >= 0) fcntl(pipeFds[1], F_SETFL, fileFlags | O_NONBLOCK);
  FeedPipe(pipeFds[1], utf8);
  CloseQuietly(pipeFds[1]);
  ReapFinished();
}

void DesktopClipboard::ReapFinished() {
  std::erase_if(children_, [](pid_t child) {
    int status;
    pid_t result = waitpid(child, &status, WNOHANG);
    return result == child || (result < 0 && errno != EINTR);
  });
}

}  // namespace exprasm
