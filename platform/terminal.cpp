// Opening the controlling terminal in raw mode and giving it back on every way out: the
// normal end, an exception that escapes, exit(), and every signal that ends the program,
// from outside or from a crash. A stop (SIGTSTP, SIGTTIN, SIGTTOU) gives it back too, and a
// continue takes it again.
#include "platform/terminal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>

#include "platform/descriptors.hpp"
#include "platform/exact_output.hpp"

namespace exprasm {

namespace {

// What a signal handler needs to give the terminal back. A handler can reach nothing but
// process-wide state, so this record, the saved actions and the signal stack below are the
// program's only such state; they are set only while a terminal is open. The way-out bytes
// live in two slots: the main code fills the idle one and then switches, so a handler always
// sees a complete sequence.
struct RestoreRecord {
  int Fd = -1;
  // The write end of the pipe on which the handlers of SIGWINCH and SIGCONT report.
  int EventFd = -1;
  termios Saved{};
  static constexpr std::size_t kSlotSize = 128;
  char Bytes[2][kSlotSize]{};
  std::size_t Length[2]{};
  std::atomic<int> ActiveSlot{0};
  std::atomic<bool> Armed{false};
  // The process group of a clipboard tool, -1 for none: ended on the way out, so that no
  // process of it outlives the program, also where no destructor runs.
  std::atomic<pid_t> ToolGroup{-1};
};

RestoreRecord gRestore;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler relies on lock-free atomics");
static_assert(std::atomic<pid_t>::is_always_lock_free, "the signal handler ends the tool's group");

// The events on the pipe.
constexpr char kResized = 'W';
constexpr char kContinued = 'C';
constexpr char kChildEnded = 'X';

// Signals whose default action ends the program and that may come from outside. A signal
// that the caller chose to ignore (nohup) stays ignored. SIGPIPE and SIGXFSZ are not here:
// the program ignores them, so that a write fails instead (EPIPE, EFBIG).
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};
// Signals of a fault; their handler runs on a stack of its own, so that a stack overflow
// gives the terminal back too.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

struct SavedAction {
  struct sigaction Action;
  bool Installed;
};

// By signal number; real-time signals included.
SavedAction gSavedActions[NSIG];
std::terminate_handler gPreviousTerminate = nullptr;
bool gExitHookRegistered = false;

// The stack the crash handlers run on.
constexpr std::size_t kSignalStackSize = std::size_t{64} * 1024;
alignas(16) char gSignalStack[kSignalStackSize];

void PrepareWayOut(std::string_view bytes) {
  int idle = 1 - gRestore.ActiveSlot.load();
  std::size_t length = std::min(bytes.size(), RestoreRecord::kSlotSize);
  std::memcpy(gRestore.Bytes[idle], bytes.data(), length);
  gRestore.Length[idle] = length;
  gRestore.ActiveSlot.store(idle);
}

// Async-signal-safe: write and tcsetattr only.
void GiveBack() {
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

// Runs once, whoever comes first; the clipboard tool's group goes with it.
void RestoreNow() {
  if (gRestore.Armed.exchange(false)) GiveBack();
  const pid_t toolGroup = gRestore.ToolGroup.exchange(-1);
  if (toolGroup > 0) kill(-toolGroup, SIGKILL);
}

void Report(char event) {
  if (gRestore.EventFd >= 0) (void)!write(gRestore.EventFd, &event, 1);
}

void SetAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Gives the terminal back, then lets the signal do what it would have done.
void OnEndingSignal(int signal) {
  int savedErrno = errno;
  RestoreNow();
  SetAction(signal, SIG_DFL, 0);
  errno = savedErrno;
  raise(signal);  // delivered with the default action once this handler returns
}

// Gives the terminal back as at the end, then stops. When the program continues (or the
// stop was not taken, as in an orphaned process group), the main code takes the terminal
// again on the event.
void OnStopSignal(int signal) {
  int savedErrno = errno;
  if (gRestore.Armed.load()) GiveBack();
  SetAction(signal, SIG_DFL, 0);
  Unblock(signal);
  raise(signal);  // stops here
  SetAction(signal, OnStopSignal, SA_RESTART);
  Report(kContinued);
  errno = savedErrno;
}

void OnEventSignal(int signal) {
  int savedErrno = errno;
  Report(signal == SIGWINCH ? kResized : signal == SIGCHLD ? kChildEnded : kContinued);
  errno = savedErrno;
}

void OnTerminate() {
  RestoreNow();
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

void OnExit() {
  RestoreNow();
}

void Install(int signal, void (*handler)(int), int flags, bool keepIgnored) {
  if (signal <= 0 || signal >= NSIG) return;
  SavedAction& saved = gSavedActions[signal];
  saved.Installed = false;
  if (sigaction(signal, nullptr, &saved.Action) != 0) return;
  if (keepIgnored && saved.Action.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigfillset(&action.sa_mask);
  action.sa_flags = flags;
  saved.Installed = sigaction(signal, &action, nullptr) == 0;
}

void InstallSignalHandlers() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t stack{};
    stack.ss_sp = gSignalStack;
    stack.ss_size = sizeof gSignalStack;
    sigaltstack(&stack, nullptr);
  }
  for (int signal : kEndingSignals)
    Install(signal, OnEndingSignal, 0, true);
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    Install(signal, OnEndingSignal, 0, true);
#endif
  for (int signal : kCrashSignals)
    Install(signal, OnEndingSignal, SA_ONSTACK, false);
  // A stop from the keyboard, and the stops of a read or a terminal change from the
  // background, alike.
  for (int signal : {SIGTSTP, SIGTTIN, SIGTTOU})
    Install(signal, OnStopSignal, SA_RESTART, true);
  Install(SIGCONT, OnEventSignal, SA_RESTART, false);
  Install(SIGWINCH, OnEventSignal, SA_RESTART, false);
  // A clipboard tool (or what it left behind) ended: it is reaped at once.
  Install(SIGCHLD, OnEventSignal, SA_RESTART | SA_NOCLDSTOP, false);
}

void RestoreSignalHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    SavedAction& saved = gSavedActions[signal];
    if (saved.Installed) sigaction(signal, &saved.Action, nullptr);
    saved.Installed = false;
  }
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

ScreenSize SizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return ScreenSize{80, 25};
  }
  return ScreenSize{size.ws_col, size.ws_row};
}

std::string Failure(const char* what) {
  return std::string(what) + " (/dev/tty: " + std::strerror(errno) + ")";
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
  int fd = MoveAboveStandardStreams(open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY));
  if (fd < 0) {
    error = Failure("no terminal to work on");
    return nullptr;
  }
  termios saved;
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    error = Failure("no terminal to work on");
    close(fd);
    return nullptr;
  }
  int events[2];
  if (pipe(events) != 0) {
    error = Failure("no pipe for the terminal's events");
    close(fd);
    return nullptr;
  }
  for (int& end : events) {
    end = MoveAboveStandardStreams(end);
    if (end >= 0) fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  if (events[0] < 0 || events[1] < 0) {
    error = Failure("no pipe for the terminal's events");
    for (int end : events)
      if (end >= 0) close(end);
    close(fd);
    return nullptr;
  }
  GlyphEncoding encoding = GlyphEncodingOfLocale();

  gRestore.Fd = fd;
  gRestore.EventFd = events[1];
  gRestore.Saved = saved;
  gRestore.Length[0] = gRestore.Length[1] = 0;
  const termios raw = RawMode(saved);
  // Armed before raw mode, so that no signal can find the terminal raw and unguarded.
  std::unique_ptr<Terminal> terminal(new Terminal(fd, events[0], raw, encoding, SizeOf(fd)));
  gRestore.Armed.store(true);
  InstallSignalHandlers();
  gPreviousTerminate = std::set_terminate(OnTerminate);
  if (!gExitHookRegistered) gExitHookRegistered = std::atexit(OnExit) == 0;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    error = std::string("the terminal cannot enter raw mode (") + std::strerror(errno) + ")";
    return nullptr;  // the terminal restores itself and closes the descriptors
  }
  return terminal;
}

Terminal::Terminal(int fd, int eventFd, const termios& raw, GlyphEncoding encoding, ScreenSize size)
    : fd_(fd),
      eventFd_(eventFd),
      raw_(raw),
      console_(encoding, size, [this](std::string_view bytes) { WriteUpdate(bytes); }),
      clipboard_(console_),
      keyboard_(fd, console_, eventFd,
                KeyWaitHooks{[this](char event) { return OnEvent(event); },
                             [this] { return console_.TooSmall(); }, &clipboard_.Desktop()}) {
  clipboard_.Desktop().WatchGroup([](pid_t group) { gRestore.ToolGroup.store(group); });
  PrepareWayOut(console_.ExitSequence());
}

Terminal::~Terminal() {
  Restore();
  close(fd_);
  close(eventFd_);
  close(gRestore.EventFd);
  gRestore.EventFd = -1;
  gRestore.Fd = -1;
}

void Terminal::SetMinimumSize(ScreenSize size) {
  console_.SetMinimumSize(size);
}

ScreenSize Terminal::ReadSize() const {
  return SizeOf(fd_);
}

// A failed write to the terminal is not reported: the screen is for the user, and a
// terminal that is gone shows up as such when the next key is read.
void Terminal::WriteUpdate(std::string_view bytes) {
  WriteAll(fd_, bytes);
  PrepareWayOut(console_.ExitSequence());
}

bool Terminal::OnEvent(char event) {
  if (restored_) return false;
  if (event == kChildEnded) {
    clipboard_.Desktop().Tend();
    return false;
  }
  if (event == kContinued) {
    // Whatever the shell did with the terminal meanwhile: raw again, and the whole screen
    // drawn over what others wrote.
    tcsetattr(fd_, TCSANOW, &raw_);
    console_.Invalidate();
    gRestore.Armed.store(true);
  }
  // The size is read once per event; a continue may come with a new size as well.
  const ScreenSize size = ReadSize();
  if (size == console_.TerminalSize()) return false;
  console_.Resize(size);
  // A window too small shows the notice while the screen keeps its size; the shell draws
  // it for the new size once the window is large enough.
  return !console_.TooSmall();
}

void Terminal::Restore() {
  if (restored_) return;
  restored_ = true;
  // What was drawn since the last flush is shown; a terminal that never got the screen (it
  // could not enter raw mode) is left as it is.
  if (console_.Rendered()) console_.Flush();
  // Nothing of a clipboard tool outlives the program.
  clipboard_.Desktop().EndTool();
  // The way-out bytes as of now, written by the same code a signal handler runs.
  PrepareWayOut(console_.ExitSequence());
  RestoreNow();
  RestoreSignalHandlers();
  std::set_terminate(gPreviousTerminate);
}

}  // namespace exprasm
