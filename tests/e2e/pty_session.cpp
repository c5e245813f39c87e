// Starting the program on a pseudo-terminal and keeping the screen it draws: the child is set
// up between fork and exec with async-signal-safe calls only; the parent reads the master side
// only while a scenario waits, so no thread is needed.
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "key_script.hpp"

// Runs the program on a pseudo-terminal, feeds what it writes into a libvterm screen and answers
// questions about that screen. Output moves only in Pump, which the waits and Paste call, so a
// query shows the screen as of the last wait. The constructor holds the child at a pipe until the
// terminal's first settings are noted, and Reap collects the exit status once for the other
// methods. Rows and columns count from 1 here and from 0 in libvterm.
extern char** environ;

namespace exprasm::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Variables that would make the program behave differently from one machine to the next
// (a desktop clipboard tool, a size that overrides the window's).
constexpr std::string_view kDroppedVariables[] = {
    "TERM", "LANG", "LC_ALL", "LC_CTYPE", "DISPLAY", "WAYLAND_DISPLAY", "COLUMNS", "LINES",
};

std::string VariableName(std::string_view entry) {
  // Without a '=' the search gives npos and the whole entry is the name.
  return std::string(entry.substr(0, entry.find('=')));
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string name = VariableName(*entry);
    bool dropped = false;
    for (std::string_view d : kDroppedVariables)
      dropped = dropped || name == d;
    if (!dropped) result.emplace_back(*entry);
  }
  std::vector<std::string> settings = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  settings.insert(settings.end(), overrides.begin(), overrides.end());
  for (const std::string& setting : settings) {
    const std::string name = VariableName(setting);
    // A later setting replaces an earlier one: an override "TERM=dumb" first removes the
    // "TERM=xterm-256color" added by this same loop. A bare name such as "TERM" removes the
    // variable and adds nothing.
    std::erase_if(result, [&](const std::string& e) { return VariableName(e) == name; });
    if (setting.find('=') != std::string::npos) result.push_back(setting);
  }
  return result;
}

// The box corner U+2554 takes the three-byte branch and becomes E2 95 94.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int PaletteIndex(const VTermColor& color, bool foreground) {
  // A default colour also carries an indexed or RGB type in libvterm, so this test has to come
  // before the one for an index.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) {
    return kDefaultColor;
  }
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return kRgbColor;
}

// Writes all of `bytes`, in the child (no allocation) and in the parent alike.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  // A short write moves on to the remaining bytes and an interrupted one is repeated. After a
  // false return, part of the bytes may already be out.
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// In the child after fork: only async-signal-safe calls until exec.
[[noreturn]] void ExecProgram(int gate, const char* const files[3], bool closedStandardOutput,
                              char* const* environment, long fileSizeLimit, bool jobControl) {
  char go = 0;
  // An interrupted read is repeated, so a signal does not let the child past the gate early.
  while (read(gate, &go, 1) < 0 && errno == EINTR) {
  }
  // Limits pass through fork and exec, so a program ended by SIGQUIT or SIGSEGV writes no core
  // file.
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (jobControl) {
    // Under job control the process that the parent knows plays the shell, and this second child
    // becomes the program.
    const pid_t program = fork();
    if (program > 0) {
      // The shell's part: wait for the job and end as it ended.
      int status = 0;
      while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(status)) {
        // Ending by the same signal lets the parent's Reap see the job's own end instead of an
        // exit code. The default action is restored first so that the signal takes effect.
        signal(WTERMSIG(status), SIG_DFL);
        kill(getpid(), WTERMSIG(status));
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
    // The job: a process group of its own, made the terminal's foreground group.
    signal(SIGTTOU, SIG_IGN);
    setpgid(0, 0);
    // Until this call the new group is in the background, where tcsetpgrp raises SIGTTOU. Its
    // default action would stop the job here, hence the signal is ignored for the moment.
    tcsetpgrp(STDIN_FILENO, getpid());
    // An ignored signal would stay ignored across execve.
    signal(SIGTTOU, SIG_DFL);
  }
  if (fileSizeLimit >= 0) {
    // The hard limit is lowered too, so an unprivileged program cannot raise it again. Zero is a
    // real limit; a negative value leaves the inherited one.
    rlimit size{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &size);
  }
  for (int stream = 0; stream <= 2; ++stream) {
    const char* path = files[stream];
    // A null path leaves the stream on the terminal.
    if (path == nullptr) continue;
    const int fd =
        stream == 0 ? open(path, O_RDONLY) : open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Failures in the child reach the parent as exit codes: 126 for a redirection, 127 for the
    // start of the program.
    if (fd < 0 || dup2(fd, stream) < 0) _exit(126);
    close(fd);
  }
  // Coming after the loop, this wins over a path given for standard output.
  if (closedStandardOutput) close(STDOUT_FILENO);
  char* const argv[] = {const_cast<char*>(EXPRASM_PATH), nullptr};
  execve(EXPRASM_PATH, argv, environment);
  // Reached only when execve has failed. The message goes to descriptor 2, which may be a file by
  // now.
  constexpr char kMessage[] = "e2e: cannot start " EXPRASM_PATH "\n";
  WriteAll(2, kMessage, sizeof kMessage - 1);
  _exit(127);
}

}  // namespace

// libvterm holds pointers to this object and to its callbacks member, so it must stay at one
// address as long as vt is in use. The sizes in rows and columns must agree with those given to
// libvterm and to the kernel, because Cell checks its bounds against them.
struct PtySession::Impl {
  int master = -1;
  pid_t pid = -1;
  bool jobControl = false;
  pid_t program = -1;  // found once the job has taken the terminal
  int rows = kRows;
  int columns = kColumns;
  std::optional<ExitStatus> exitStatus;
  // Never goes back to false; from then on Pump just sleeps.
  bool outputClosed = false;
  termios initialTermios{};
  std::string raw;
  // Moved by each successful read, and by WaitForQuiet to start a new count.
  Clock::time_point lastOutput = Clock::now();

  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};  // libvterm keeps a pointer to it
  bool cursorVisible = true;
  CursorShape cursorShape = CursorShape::kBlock;

  static int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
    // The cast needs CursorShape to number its shapes as libvterm does.
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = static_cast<CursorShape>(value->number);
    // Zero would tell libvterm that the property was refused, and it would skip its own record of
    // it.
    return 1;
  }

  // The terminal's answers to the program's queries go back to it, as from a real terminal.
  static void OnTerminalOutput(const char* bytes, std::size_t size, void* user) {
    // Runs inside vterm_input_write, so an answer leaves while Pump is still handling the query.
    WriteAll(static_cast<Impl*>(user)->master, bytes, size);
  }

  void StartScreen() {
    vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, &OnTerminalOutput, this);
    screen = vterm_obtain_screen(vt);
    callbacks.settermprop = &OnTermProp;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    // The reset announces the initial cursor properties, so the callbacks have to be in place
    // before it.
    vterm_screen_reset(screen, 1);
  }

  // Reads what is there, waiting at most `timeout`; false once the program's side is closed.
  bool Pump(milliseconds timeout) {
    if (outputClosed) {
      // Sleeping keeps the wait loops from spinning once there is nothing left to read.
      std::this_thread::sleep_for(timeout);
      return false;
    }
    pollfd p{master, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
    // A timeout and an interrupted poll both count as still open; the caller's loop decides
    // whether to go on.
    if (ready <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      raw.append(buffer, static_cast<std::size_t>(n));
      vterm_input_write(vt, buffer, static_cast<std::size_t>(n));
      lastOutput = Clock::now();
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    outputClosed = true;  // EIO: no process holds the terminal any more
    return false;
  }

  // With WNOHANG this polls, with 0 it blocks. Once a status is stored the pid is not waited for
  // or killed again, since the system may give that number to another process.
  void Reap(int options) {
    if (exitStatus || pid <= 0) return;
    int status = 0;
    const pid_t r = waitpid(pid, &status, options);
    if (r != pid) return;
    ExitStatus s;
    s.exited = WIFEXITED(status);
    if (s.exited) s.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) s.signal = WTERMSIG(status);
    exitStatus = s;
  }

  // Row 1, column 1 is libvterm's position 0, 0. Positions outside the current size throw instead
  // of reaching libvterm.
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    if (row < 1 || row > rows || column < 1 || column > columns) {
      throw std::out_of_range("cell outside the screen");
    }
    vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }
};

PtySession::PtySession(const SessionOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->rows = options.rows;
  impl_->columns = options.columns;
  impl_->jobControl = options.jobControl;
  impl_->StartScreen();

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  // These pointers lead into the strings of `environment`, which must not change or grow from here
  // to the fork.
  std::vector<char*> envp;
  for (std::string& e : environment)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  // An empty path turns into null. The other pointers lead into `options`, which outlives the
  // constructor call.
  auto pathOrNull = [](const std::string& path) { return path.empty() ? nullptr : path.c_str(); };
  const char* const files[3] = {pathOrNull(options.standardInput),
                                pathOrNull(options.standardOutput),
                                pathOrNull(options.standardError)};

  // The child waits at this gate until the terminal's settings before the start are noted.
  int gate[2];
  // Close-on-exec keeps both ends of the gate out of the program.
  if (pipe2(gate, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  pid_t pid = -1;
  if (options.controllingTerminal) {
    // The child gets a new session with the terminal as its controlling terminal and as streams 0
    // to 2; the other branch does the session and stream steps by hand.
    pid = forkpty(&impl_->master, nullptr, nullptr, &size);
    if (pid == 0) {
      ExecProgram(gate[0], files, options.closedStandardOutput, envp.data(), options.fileSizeLimit,
                  options.jobControl);
    }
  } else {
    int slave = -1;
    if (openpty(&impl_->master, &slave, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty failed");
    }
    pid = fork();
    if (pid == 0) {
      setsid();  // a new session without a controlling terminal; dup2 does not acquire one
      for (int stream = 0; stream <= 2; ++stream)
        dup2(slave, stream);
      if (slave > 2) close(slave);
      close(impl_->master);
      ExecProgram(gate[0], files, options.closedStandardOutput, envp.data(), options.fileSizeLimit,
                  false);
    }
    // If the parent kept this end open, reading the master would not fail with EIO after the
    // program's end, and outputClosed would stay false.
    if (slave >= 0) close(slave);
  }
  close(gate[0]);
  if (pid < 0) {
    close(gate[1]);
    throw std::runtime_error("fork failed");
  }
  impl_->pid = pid;
  fcntl(impl_->master, F_SETFD, FD_CLOEXEC);
  tcgetattr(impl_->master, &impl_->initialTermios);
  // The byte's value does not matter; its arrival opens the gate.
  WriteAll(gate[1], "g", 1);
  close(gate[1]);
}

PtySession::~PtySession() {
  if (impl_->pid > 0 && !impl_->exitStatus) {
    kill(impl_->pid, SIGKILL);
    // The blocking wait leaves no zombie behind, and SIGKILL cannot be caught to delay it.
    impl_->Reap(0);
  }
  if (impl_->master >= 0) close(impl_->master);
  vterm_free(impl_->vt);
}

// "ab<esc>c" is sent as "ab" with Esc, a pause, then "c". No pause follows the last piece, so keys
// from a later call can arrive right behind an Esc.
void PtySession::Type(std::string_view script) {
  const std::vector<std::string> pieces = EncodeKeys(script);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    SendBytes(pieces[i]);
    // The program takes Esc with nothing behind it within 40 ms as the Esc key.
    if (pieces[i].ends_with('\x1b') && i + 1 < pieces.size()) {
      // The condition never holds, so this is a pause of 100 ms during which output is still read.
      WaitUntil([] { return false; }, milliseconds(100));
    }
  }
}

// No output is read while this write blocks, so long input belongs in Paste.
void PtySession::SendBytes(std::string_view bytes) {
  if (!WriteAll(impl_->master, bytes.data(), bytes.size())) {
    throw std::runtime_error("cannot write to the terminal");
  }
}

// Alternates between writing and reading, so that the program can drain its input even when it
// produces much output in return. The poll lasts at most 20 ms, after which output is read again.
void PtySession::Paste(std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd p{impl_->master, POLLOUT, 0};
    if (poll(&p, 1, 20) > 0 && (p.revents & POLLOUT) != 0) {
      const int flags = fcntl(impl_->master, F_GETFL);
      // POLLOUT promises some room, not room for 4096 bytes; a blocking write could hang here with
      // the output unread. The old flags return right after, because SendBytes relies on blocking
      // writes.
      fcntl(impl_->master, F_SETFL, flags | O_NONBLOCK);
      const ssize_t n =
          write(impl_->master, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
      fcntl(impl_->master, F_SETFL, flags);
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
      if (n < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("paste failed");
    }
    impl_->Pump(milliseconds(0));
  }
}

void PtySession::Signal(int signalNumber) {
  if (!impl_->jobControl) {
    kill(impl_->pid, signalNumber);
    return;
  }
  // The job's process group is the terminal's foreground group once it has started.
  if (impl_->program <= 0) {
    WaitUntil([&] {
      const pid_t group = tcgetpgrp(impl_->master);
      // Before the job takes over, the foreground group is the shell's own, whose number is
      // impl_->pid. The job leads its group, so the group's number is also the program's pid.
      if (group > 0 && group != impl_->pid) impl_->program = group;
      return impl_->program > 0;
    });
  }
  kill(impl_->program, signalNumber);
}

void PtySession::Resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  impl_->rows = rows;
  impl_->columns = columns;
  // The emulator changes size before the kernel announces the new one, so what the program redraws
  // in answer lands on a screen of the right size.
  vterm_set_size(impl_->vt, rows, columns);
  ioctl(impl_->master, TIOCSWINSZ, &size);
}

int PtySession::Rows() const {
  return impl_->rows;
}

int PtySession::Columns() const {
  return impl_->columns;
}

// Gives the state letter from /proc, or 0 when there is no process to look at. Under job control
// the program's pid is found by Signal, so the answer is 0 before the first signal is sent.
char PtySession::ProgramState() const {
  const pid_t pid = impl_->jobControl ? impl_->program : impl_->pid;
  if (pid <= 0) return 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // In "123 (a) b) S 1" the name itself holds a bracket and a space, so the last ')' is the one
  // that ends it; the letter stands two places further.
  const std::size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() ? 0 : line[end + 2];
}

void PtySession::SetTermios(const termios& settings) {
  if (tcsetattr(impl_->master, TCSANOW, &settings) != 0) throw std::runtime_error("tcsetattr");
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (true) {
    // Tested before the deadline, so a condition that already holds succeeds even with a zero
    // timeout, and output from the last read still counts.
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left <= milliseconds(0)) return false;
    // Slices of at most 20 ms let conditions that depend on time, such as the one in WaitForQuiet,
    // be tested again without new output.
    impl_->Pump(std::min(left, milliseconds(20)));
  }
}

bool PtySession::WaitForQuiet(milliseconds quiet, milliseconds timeout) {
  // Silence before the call does not count, so success takes at least `quiet`, and a timeout
  // shorter than that gives false.
  impl_->lastOutput = Clock::now();
  return WaitUntil([&] { return Clock::now() - impl_->lastOutput >= quiet; }, timeout);
}

// Returns nothing if the program is still running at the deadline.
std::optional<ExitStatus> PtySession::WaitForExit(milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  // The output ends (EIO) when the last holder of the terminal has closed it; a process
  // that the program left behind could keep it open, so the exit is watched as well.
  std::optional<Clock::time_point> exitSeen;
  while (Clock::now() < deadline) {
    impl_->Reap(WNOHANG);
    // Exit seen and output closed together mean that the last output has been read.
    if (impl_->exitStatus && impl_->outputClosed) break;
    impl_->Pump(milliseconds(10));
    if (!impl_->exitStatus) continue;
    if (!exitSeen) exitSeen = Clock::now();
    // With the terminal held open by another process, the wait ends 200 ms after the later of the
    // exit and the last output.
    if (Clock::now() - std::max(*exitSeen, impl_->lastOutput) > milliseconds(200)) break;
  }
  return impl_->exitStatus;
}

std::string PtySession::Row(int row) const {
  std::string text = Text(row, 1, impl_->columns);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// `length` counts columns, not bytes: one frame character adds three bytes. The text stops at the
// right edge of the screen.
std::string PtySession::Text(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= impl_->columns; ++c) {
    const VTermScreenCell cell = impl_->Cell(row, c);
    // A cell that was never written reads as a blank, which keeps the columns aligned.
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    if (cell.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide glyph
    // A cell can hold a base character followed by combining ones.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      AppendUtf8(text, cell.chars[i]);
    }
  }
  return text;
}

int PtySession::Foreground(int row, int column) const {
  return PaletteIndex(impl_->Cell(row, column).fg, true);
}

int PtySession::Background(int row, int column) const {
  return PaletteIndex(impl_->Cell(row, column).bg, false);
}

Cursor PtySession::GetCursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return Cursor{pos.row + 1, pos.col + 1, impl_->cursorVisible, impl_->cursorShape};
}

std::string PtySession::Dump() const {
  std::ostringstream out;
  const Cursor cursor = GetCursor();
  out << "screen (cursor at row " << cursor.row << ", column " << cursor.column
      << (cursor.visible ? ", visible" : ", hidden") << ", shape " << static_cast<int>(cursor.shape)
      << "):\n";
  for (int row = 1; row <= impl_->rows; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << Row(row) << "\n";
  }
  return out.str();
}

const std::string& PtySession::RawOutput() const {
  return impl_->raw;
}

const termios& PtySession::InitialTermios() const {
  return impl_->initialTermios;
}

// Read through the master, so it also works after the program has ended.
termios PtySession::CurrentTermios() const {
  termios now{};
  if (tcgetattr(impl_->master, &now) != 0) throw std::runtime_error("tcgetattr failed");
  return now;
}

pid_t PtySession::Pid() const {
  return impl_->pid;
}

void PtySession::WriteAsAnotherProgram(std::string_view bytes) {
  const char* name = ptsname(impl_->master);
  // O_NOCTTY keeps this terminal from becoming the test's own controlling terminal. What is
  // written here comes out of the master like the program's output, so it reaches the screen and
  // RawOutput with the next read.
  const int fd = name == nullptr ? -1 : open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open the terminal's other side");
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  close(fd);
  if (!written) throw std::runtime_error("cannot write on the terminal");
}

void PtySession::FeedScreen(std::string_view bytes) {
  // Goes straight to the emulator: neither RawOutput nor the quiet time notices these bytes.
  vterm_input_write(impl_->vt, bytes.data(), bytes.size());
}

bool SameLineSettings(const termios& a, const termios& b) {
  // Compares chosen fields, since a termios may hold padding; speeds and the other control
  // characters do not count.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

std::string Escaped(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char byte : bytes) {
    // A plain char may be negative for bytes from 0x80 up, which would break the comparisons and
    // the index into kHex. Byte 0xE2 becomes \xE2.
    const auto c = static_cast<unsigned char>(byte);
    if (c == '\r') {
      text += "\\r";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == 0x1B) {
      text += "\\e";
    } else if (c < 0x20 || c > 0x7E) {
      text += "\\x";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      text += byte;
    }
  }
  return text;
}

TempFile::TempFile(std::string_view tag) {
  static std::atomic<int> counter{0};
  // The pid separates test processes running side by side, the counter the files within one
  // process.
  path_ = std::filesystem::temp_directory_path().string() + "/exprasm-e2e-" +
          std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::string(tag);
  // Removes a leftover from an earlier process with the same pid. The file is not created here;
  // the child's open does that.
  unlink(path_.c_str());
}

TempFile::~TempFile() {
  unlink(path_.c_str());
}

// Reads the file afresh on each call. A file that does not exist gives an empty string, just as an
// empty one does.
std::string TempFile::Contents() const {
  std::ifstream in(path_, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace exprasm::e2e
