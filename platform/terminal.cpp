// Opening the controlling terminal in raw mode and giving it back on every way out:
// the normal end, an exception that escapes, exit(), and the signals that end the
// program, from outside or from a crash.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "platform/exact_output.hpp"
#include "platform/posix_terminal.hpp"

namespace exprasm {

namespace {

// What a signal handler needs to give the terminal back. A handler can reach nothing
// but process-wide state, so this record and the saved actions below are the program's
// only such state; they are set only while a terminal is open. The way-out bytes live in two slots:
// the main code fills the idle one and then switches, so a handler always sees a complete sequence.
struct RestoreRecord {
  int Fd = -1;
  termios Saved{};
  static constexpr std::size_t kSlotSize = 128;
  char Bytes[2][kSlotSize]{};
  std::size_t Length[2]{};
  std::atomic<int> ActiveSlot{0};
  std::atomic<bool> Armed{false};
};

RestoreRecord gRestore;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler relies on lock-free atomics");

// Signals that end the program, after which the terminal must not stay raw.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct SavedAction {
  int Signal;
  struct sigaction Action;
  bool Installed;
};

SavedAction gSavedActions[std::size(kEndingSignals) + std::size(kCrashSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
bool gExitHookRegistered = false;

void PrepareWayOut(std::string_view bytes) {
  int idle = 1 - gRestore.ActiveSlot.load();
  std::size_t length = std::min(bytes.size(), RestoreRecord::kSlotSize);
  std::memcpy(gRestore.Bytes[idle], bytes.data(), length);
  gRestore.Length[idle] = length;
  gRestore.ActiveSlot.store(idle);
}

// Async-signal-safe: write, tcsetattr and atomics only. Runs once, whoever comes first.
void RestoreNow() {
  if (!gRestore.Armed.exchange(false)) return;
  int slot = gRestore.ActiveSlot.load();
  const char* bytes = gRestore.Bytes[slot];
  std::size_t left = gRestore.Length[slot];
  while (left > 0) {
    ssize_t n = write(gRestore.Fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
  tcsetattr(gRestore.Fd, TCSANOW, &gRestore.Saved);
}

// Gives the terminal back, then lets the signal do what it would have done.
void OnEndingSignal(int signal) {
  int savedErrno = errno;
  RestoreNow();
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  errno = savedErrno;
  raise(signal);  // delivered with the default action once this handler returns
}

void OnTerminate() {
  RestoreNow();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

void OnExit() {
  RestoreNow();
}

void InstallSignalHandlers() {
  std::size_t index = 0;
  auto install = [&index](int signal, bool keepIgnored) {
    SavedAction& saved = gSavedActions[index++];
    saved.Signal = signal;
    saved.Installed = false;
    if (sigaction(signal, nullptr, &saved.Action) != 0) return;
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (keepIgnored && saved.Action.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    saved.Installed = sigaction(signal, &action, nullptr) == 0;
  };
  for (int signal : kEndingSignals)
    install(signal, true);
  for (int signal : kCrashSignals)
    install(signal, false);
}

void RestoreSignalHandlers() {
  for (SavedAction& saved : gSavedActions) {
    if (saved.Installed) sigaction(saved.Signal, &saved.Action, nullptr);
    saved.Installed = false;
  }
}

ScreenSize TerminalSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return ScreenSize{80, 25};
  }
  return ScreenSize{size.ws_col, size.ws_row};
}

// Raw mode: bytes arrive one by one as typed, with no echo, no line editing, no
// signals from keys, no CR/LF translation and no flow control; output goes unchanged.
termios RawMode(termios mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON |
                                         IXOFF | IXANY | PARMRK);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  mode.c_cflag |= CS8;
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::Open(std::string& error) {
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    error = "the terminal (TERM=dumb) cannot show the screen";
    return nullptr;
  }
  if (gRestore.Fd >= 0) {
    error = "the terminal is already open";
    return nullptr;
  }
  int fd = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = std::string("no terminal to work on (/dev/tty: ") + std::strerror(errno) + ")";
    return nullptr;
  }
  termios saved;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    error = std::string("no terminal to work on (/dev/tty: ") + std::strerror(errno) + ")";
    close(fd);
    return nullptr;
  }
  GlyphEncoding encoding = GlyphEncodingOfLocale();
  signal(SIGPIPE, SIG_IGN);

  gRestore.Fd = fd;
  gRestore.Saved = saved;
  gRestore.Length[0] = gRestore.Length[1] = 0;
  // Armed before raw mode, so that no signal can find the terminal raw and unguarded.
  auto terminal = std::make_unique<PosixTerminal>(fd, encoding);
  gRestore.Armed.store(true);
  InstallSignalHandlers();
  gPreviousTerminate = std::set_terminate(OnTerminate);
  if (!gExitHookRegistered) gExitHookRegistered = std::atexit(OnExit) == 0;
  termios raw = RawMode(saved);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    error = std::string("the terminal cannot enter raw mode (") + std::strerror(errno) + ")";
    return nullptr;  // the terminal restores itself and closes the descriptor
  }
  return terminal;
}

PosixTerminal::PosixTerminal(int fd, GlyphEncoding encoding)
    : fd_(fd),
      console_(
          encoding, [fd] { return TerminalSize(fd); },
          [this](std::string_view bytes) { WriteUpdate(bytes); }),
      keyboard_(fd, console_),
      clipboard_(console_) {
  console_.WriteControl(TerminalConsole::StartSequence());
  console_.Flush();
}

PosixTerminal::~PosixTerminal() {
  Restore();
  close(fd_);
  gRestore.Fd = -1;
}

// A failed write to the terminal is not reported: the screen is for the user, and a
// terminal that is gone shows up as such when the next key is read.
void PosixTerminal::WriteUpdate(std::string_view bytes) {
  WriteAll(fd_, bytes);
  PrepareWayOut(console_.ExitSequence());
}

void PosixTerminal::Restore() {
  if (restored_) return;
  restored_ = true;
  console_.Flush();
  // The way-out bytes as of now, written by the same code a signal handler runs.
  PrepareWayOut(console_.ExitSequence());
  RestoreNow();
  RestoreSignalHandlers();
  std::set_terminate(gPreviousTerminate);
}

}  // namespace exprasm
