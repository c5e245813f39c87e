// One run of the real program on a pseudo-terminal of 80x25 cells: keys go in as an xterm
// sends them, everything the program writes is kept as raw bytes and played into a libvterm
// screen, which the scenarios read as rows of text, cell colours and the cursor.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exprasm::e2e {

using std::chrono::milliseconds;

// Long enough for a loaded machine, short enough that a hung program fails quickly.
inline constexpr milliseconds kDeadline{5000};

struct SessionOptions {
  // A file that the program's standard input comes from; empty keeps the terminal.
  std::string standardInput;
  // A file that the program's standard output (or error) goes to; empty keeps the terminal.
  std::string standardOutput;
  std::string standardError;
  // Starts the program with standard output closed, as `exprasm >&-` does.
  bool closedStandardOutput = false;
  // Set over the defaults (TERM=xterm-256color, LANG and LC_ALL C.UTF-8): "NAME=value"
  // sets a variable, a bare "NAME" removes it.
  std::vector<std::string> environment;
  // False runs the program in a session of its own with the pseudo-terminal on its standard
  // streams only: it then has no controlling terminal and no /dev/tty.
  bool controllingTerminal = true;
  // The window's size.
  int rows = 25;
  int columns = 80;
  // The largest file the program may write (setrlimit RLIMIT_FSIZE, as `ulimit -f`), in
  // bytes; negative for no limit.
  long fileSizeLimit = -1;
  // Starts the program as a job-control shell would: in a process group of its own that is
  // the terminal's foreground group, under a parent in the same session that waits for it.
  // Only then does SIGTSTP stop it (the group of a session leader is orphaned, and the
  // system ignores stop signals from the terminal for such a group).
  bool jobControl = false;
};

// libvterm's shapes: 1 block, 2 underline, 3 bar at the left.
enum class CursorShape { kBlock = 1, kUnderline = 2, kBar = 3 };

struct Cursor {
  int row = 0;  // 1-based, as the program counts
  int column = 0;
  bool visible = false;
  CursorShape shape = CursorShape::kBlock;
};

// How the program ended: `code` is valid when `exited`, `signal` otherwise.
struct ExitStatus {
  bool exited = false;
  int code = -1;
  int signal = 0;
};

// A colour that the program never set (the terminal's default), and one given as RGB.
inline constexpr int kDefaultColor = -1;
inline constexpr int kRgbColor = -2;

class PtySession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Starts EXPRASM_PATH. The program gets the terminal's settings as they are at the moment
  // it starts; InitialTermios() holds them.
  explicit PtySession(const SessionOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types a key script (see key_script.hpp), pausing after every lone Esc.
  void Type(std::string_view script);
  void SendBytes(std::string_view bytes);
  // Writes `bytes` as a terminal hands a paste over, reading the program's output meanwhile
  // so that neither side blocks the other.
  void Paste(std::string_view bytes);
  // Sends the signal to the program (not to the job-control parent).
  void Signal(int signalNumber);
  // The window takes a new size; the system sends the program SIGWINCH.
  void Resize(int rows, int columns);
  int Rows() const;
  int Columns() const;
  // The program's state letter as /proc shows it ('T' stopped, 'S' sleeping, ...), or 0.
  char ProgramState() const;
  // Sets the terminal's line settings as a shell does while the program is stopped.
  void SetTermios(const termios& settings);

  // Reads the program's output until `condition` holds or the time is up; true if it held.
  bool WaitUntil(const std::function<bool()>& condition, milliseconds timeout = kDeadline);
  // True once the program has written nothing for `quiet`, within `timeout`.
  bool WaitForQuiet(milliseconds quiet, milliseconds timeout = kDeadline);
  // Waits for the end of the program and for the last of its output. Empty when it is
  // still running at the deadline.
  std::optional<ExitStatus> WaitForExit(milliseconds timeout = kDeadline);

  // Row text as UTF-8 without trailing blanks; rows and columns from 1.
  std::string Row(int row) const;
  // `length` cells from (row, column), trailing blanks included.
  std::string Text(int row, int column, int length) const;
  // Palette index of a cell's colours, kDefaultColor or kRgbColor.
  int Foreground(int row, int column) const;
  int Background(int row, int column) const;
  Cursor GetCursor() const;
  // The whole screen, one numbered row per line, for failure messages.
  std::string Dump() const;

  const std::string& RawOutput() const;
  const termios& InitialTermios() const;
  // The pseudo-terminal's settings now (the program shares them with the test).
  termios CurrentTermios() const;
  pid_t Pid() const;

  // Writes `bytes` on the terminal from another process's descriptor of it, as another
  // program sharing the terminal does (`exprasm | cat`); they show once a wait reads them.
  void WriteAsAnotherProgram(std::string_view bytes);

  // Plays bytes into the screen as if the program had written them, without keeping them
  // as its output: a probe of the state that the program left the terminal in.
  void FeedScreen(std::string_view bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether the pseudo-terminal is back in the line mode it had before the program started:
// the flags and the read settings that raw mode changes.
bool SameLineSettings(const termios& a, const termios& b);

// Control bytes and bytes above 126 written as escapes (\r, \n, \e, \xNN), for messages.
std::string Escaped(std::string_view bytes);

// A file name for this test alone (the process id and a counter), removed by the destructor.
class TempFile {
 public:
  explicit TempFile(std::string_view tag);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }
  // The file's bytes; empty when it does not exist.
  std::string Contents() const;

 private:
  std::string path_;
};

}  // namespace exprasm::e2e
