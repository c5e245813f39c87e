// The real terminal on a pseudo-terminal: raw mode while it is open, and the terminal
// given back (settings, colours, cursor) on every way out, signals and crashes included.
// Each case runs in a child process whose controlling terminal is a fresh pty.
#include "platform/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/cp437.hpp"

namespace exprasm {
namespace {

struct ChildRun {
  std::string Output;   // what the child sent to its terminal
  int Status = 0;       // as waitpid reports it
  termios WhileOpen{};  // the terminal's settings once the child said it was ready
  termios After{};      // the terminal's settings after the child ended
};

// The child tells the parent that the terminal is open by writing to this descriptor.
int gReadyFd = -1;
void SayReady() {
  char byte = 'r';
  (void)!write(gReadyFd, &byte, 1);
}

// Runs `body` in a child on a new pty with the given TERM; `signal` (if not 0) is sent
// once the child said it is ready. The child's exit status is what `body` returns.
ChildRun RunOnPty(const std::function<int()>& body, int signalToSend = 0) {
  ChildRun run;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return run;
  }
  std::string slaveName = ptsname(master);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
  int slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);  // the parent's view of the settings
  int ready[2];
  if (pipe(ready) != 0) ADD_FAILURE() << "no pipe";

  std::fflush(nullptr);  // nothing buffered may be written twice
  pid_t child = fork();
  if (child == 0) {
    close(master);
    close(ready[0]);
    gReadyFd = ready[1];
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setsid();
    int tty = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    dup2(tty, STDIN_FILENO);
    dup2(tty, STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    // An exception must escape as it would from main, not into the test framework.
    [&body]() noexcept { _exit(body()); }();
  }
  close(ready[1]);

  auto drain = [&](int timeoutMs) {
    char chunk[4096];
    pollfd readable{master, POLLIN, 0};
    while (poll(&readable, 1, timeoutMs) > 0) {
      ssize_t n = read(master, chunk, sizeof chunk);
      if (n <= 0) break;
      run.Output.append(chunk, static_cast<std::size_t>(n));
    }
  };
  char byte;
  pollfd readyOrOutput[2] = {{ready[0], POLLIN, 0}, {master, POLLIN, 0}};
  // Wait for the child to be ready (or to end), reading its output meanwhile.
  for (int rounds = 0; rounds < 200; ++rounds) {
    if (poll(readyOrOutput, 2, 25) <= 0) continue;
    if (readyOrOutput[1].revents & POLLIN) drain(0);
    if (readyOrOutput[0].revents & (POLLIN | POLLHUP)) break;
  }
  if (read(ready[0], &byte, 1) == 1) {
    tcgetattr(slave, &run.WhileOpen);
    if (signalToSend != 0) kill(child, signalToSend);
  }
  waitpid(child, &run.Status, 0);
  drain(100);
  tcgetattr(slave, &run.After);
  close(ready[0]);
  close(slave);
  close(master);
  return run;
}

// The child's terminal is open in raw mode and the given screen is drawn; then it waits.
std::unique_ptr<Terminal> OpenAndDraw() {
  setenv("TERM", "xterm", 1);
  std::string error;
  std::unique_ptr<Terminal> terminal = Terminal::Open(error);
  if (!terminal) _exit(90);
  Console& console = terminal->GetConsole();
  console.ClearScreen();
  console.Locate(3, 5);
  console.Print("box");
  console.Flush();
  return terminal;
}

const std::string kWayOut = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[4;1H";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void ExpectGivenBack(const ChildRun& run) {
  EXPECT_NE(run.After.c_lflag & ICANON, 0u);
  EXPECT_NE(run.After.c_lflag & ECHO, 0u);
  EXPECT_NE(run.After.c_lflag & ISIG, 0u);
  EXPECT_NE(run.After.c_oflag & OPOST, 0u);
  EXPECT_TRUE(EndsWith(run.Output, kWayOut)) << testing::PrintToString(run.Output);
}

TEST(Terminal, RawModeWhileOpen) {
  ChildRun run = RunOnPty(
      [] {
        auto terminal = OpenAndDraw();
        SayReady();
        pause();
        return 0;
      },
      SIGTERM);
  EXPECT_EQ(run.WhileOpen.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(run.WhileOpen.c_iflag & (ICRNL | IXON | INLCR | IGNCR), 0u);
  EXPECT_EQ(run.WhileOpen.c_oflag & OPOST, 0u);
  EXPECT_EQ(run.WhileOpen.c_cc[VMIN], 1);
  // The whole screen drawn over a cleared terminal, the terminal's wrap left as it is, never
  // the alternate screen.
  EXPECT_EQ(run.Output.find("\x1b[0m\x1b[H\x1b[2J\x1b[37;40m"), 0u)
      << testing::PrintToString(run.Output);
  EXPECT_EQ(run.Output.find("\x1b[?7"), std::string::npos);
  EXPECT_NE(run.Output.find("\x1b[3;1H    box   "), std::string::npos)
      << testing::PrintToString(run.Output);
  EXPECT_EQ(run.Output.find("\x1b[?1049"), std::string::npos);
}

TEST(Terminal, GivenBackAtTheNormalEnd) {
  ChildRun run = RunOnPty([] {
    auto terminal = OpenAndDraw();
    terminal->Restore();
    terminal->Restore();  // a second call changes nothing
    terminal.reset();
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(run.Status));
  EXPECT_EQ(WEXITSTATUS(run.Status), 0);
  ExpectGivenBack(run);
  EXPECT_EQ(run.Output.find(kWayOut), run.Output.size() - kWayOut.size());  // only once
}

TEST(Terminal, GivenBackOnExit) {
  ChildRun run = RunOnPty([] {
    auto terminal = OpenAndDraw();
    std::exit(3);
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(run.Status));
  EXPECT_EQ(WEXITSTATUS(run.Status), 3);
  ExpectGivenBack(run);
}

TEST(Terminal, GivenBackWhenAnExceptionEscapes) {
  ChildRun run = RunOnPty([]() -> int {
    auto terminal = OpenAndDraw();
    throw std::logic_error("escapes");
  });
  ASSERT_TRUE(WIFSIGNALED(run.Status));
  EXPECT_EQ(WTERMSIG(run.Status), SIGABRT);
  ExpectGivenBack(run);
}

struct SignalCase {
  const char* Name;
  int Signal;
  bool FromOutside;
};

const SignalCase kSignalCases[] = {
    {"Term", SIGTERM, true},          {"Hangup", SIGHUP, true},
    {"Interrupt", SIGINT, true},      {"Quit", SIGQUIT, true},
    {"User1", SIGUSR1, true},         {"User2", SIGUSR2, true},
    {"Alarm", SIGALRM, true},         {"VirtualAlarm", SIGVTALRM, true},
    {"Profile", SIGPROF, true},       {"CpuLimit", SIGXCPU, true},
    {"Poll", SIGPOLL, true},          {"Power", SIGPWR, true},
    {"StackFault", SIGSTKFLT, true},  {"RealTimeFirst", SIGRTMIN, true},
    {"RealTimeLast", SIGRTMAX, true}, {"Segfault", SIGSEGV, false},
    {"BusError", SIGBUS, false},      {"Arithmetic", SIGFPE, false},
    {"Illegal", SIGILL, false},       {"Abort", SIGABRT, false},
    {"Trap", SIGTRAP, false},         {"BadSystemCall", SIGSYS, false},
};

TEST(Terminal, GivenBackOnSignalsAndCrashes) {
  for (const SignalCase& c : kSignalCases) {
    SCOPED_TRACE(c.Name);
    int sig = c.Signal;
    ChildRun run = RunOnPty(
        [sig, &c] {
          auto terminal = OpenAndDraw();
          SayReady();
          if (!c.FromOutside) raise(sig);
          pause();
          return 0;
        },
        c.FromOutside ? sig : 0);
    ASSERT_TRUE(WIFSIGNALED(run.Status));
    EXPECT_EQ(WTERMSIG(run.Status), sig);  // the signal's own action after the restore
    ExpectGivenBack(run);
  }
}

// Recursion until the stack is used up: the handler of SIGSEGV can then only run on a stack
// of its own. The depth comes through a volatile, so that the compiler cannot see the end.
volatile long gDepthLimit = 1L << 40;
long Recurse(long depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (depth >= gDepthLimit) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

TEST(Terminal, GivenBackOnAStackOverflow) {
  ChildRun run = RunOnPty([] {
    auto terminal = OpenAndDraw();
    rlimit stack{1 << 20, 1 << 20};
    setrlimit(RLIMIT_STACK, &stack);
    return static_cast<int>(Recurse(0));
  });
  ASSERT_TRUE(WIFSIGNALED(run.Status));
  EXPECT_EQ(WTERMSIG(run.Status), SIGSEGV);
  ExpectGivenBack(run);
}

TEST(Terminal, StandardOutputOnTheSameTerminalGoesThroughTheConsole) {
  ChildRun run = RunOnPty([] {
    auto terminal = OpenAndDraw();
    auto output = OpenStandardOutput(terminal.get());
    output->Write("\r\nA\x1b");
    output->Flush();
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(run.Status));
  std::string escGlyph = GlyphEncodingOfLocale() == GlyphEncoding::kUtf8 ? "←" : "<";
  // After "box" on row 3 the line break goes to row 4; the ESC byte shows as its glyph.
  EXPECT_NE(run.Output.find("\x1b[4;1H\x1b[37;40mA" + escGlyph), std::string::npos)
      << testing::PrintToString(run.Output);
  EXPECT_TRUE(EndsWith(run.Output, "\x1b[0m\x1b[0 q\x1b[?25h\x1b[5;1H"))
      << testing::PrintToString(run.Output);
}

TEST(Terminal, RefusesTermDumb) {
  ChildRun run = RunOnPty([] {
    setenv("TERM", "dumb", 1);
    std::string error;
    if (Terminal::Open(error) != nullptr) return 1;
    return error.find("TERM=dumb") != std::string::npos ? 0 : 2;
  });
  ASSERT_TRUE(WIFEXITED(run.Status));
  EXPECT_EQ(WEXITSTATUS(run.Status), 0);
  EXPECT_EQ(run.Output, "");
}

TEST(Terminal, RefusesWhenThereIsNoTerminal) {
  pid_t child = fork();
  if (child == 0) {
    setsid();  // a new session has no controlling terminal
    setenv("TERM", "xterm", 1);
    std::string error;
    if (Terminal::Open(error) != nullptr) _exit(1);
    _exit(!error.empty() && error.find('\n') == std::string::npos ? 0 : 2);
  }
  int status;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace exprasm
