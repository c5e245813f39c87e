// The terminal's clipboard service: base64, the clipboard text in UTF-8, the OSC 52
// bytes, and the choice of the desktop's clipboard tool.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base64.hpp"
#include "platform/desktop_clipboard.hpp"
#include "platform/terminal_clipboard.hpp"

namespace exprasm {
namespace {

struct Base64Case {
  std::string Bytes;
  std::string Encoded;
};

// The test vectors of RFC 4648, and bytes beyond ASCII.
const Base64Case kBase64Cases[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {std::string("\0\xFF\xFE", 3), "AP/+"},
    {"\xFB\xEF", "++8="},
};

TEST(Base64, EncodesTheTestVectors) {
  for (const Base64Case& c : kBase64Cases)
    EXPECT_EQ(EncodeBase64(c.Bytes), c.Encoded) << c.Bytes;
}

// The text as the export hands it over: followed by its NUL.
std::string WithNul(const char* text) {
  return std::string(text) + '\0';
}

struct ClipboardTextCase {
  const char* Name;
  std::string Data;  // as the export hands it over, NUL included
  std::string Utf8;
};

const ClipboardTextCase kClipboardTextCases[] = {
    {"LinesJoinedWithLf", WithNul("\r\n! MOV  AX,A%\r\n! ADD  AX,B%"),
     "\n! MOV  AX,A%\n! ADD  AX,B%"},
    {"OnlyCrLf", WithNul("\r\n"), "\n"},
    {"GlyphsAsUtf8", WithNul("\r\n'\x84\x01"), "\n'ä☺"},
    {"LoneCrAndLfAreGlyphs", WithNul("a\rb\nc"), "a♪b◙c"},
    {"CrAtTheEndIsAGlyph", WithNul("a\r"), "a♪"},
    {"WithoutNul", "ab", "ab"},
};

TEST(ClipboardUtf8, ConvertsTheExportedText) {
  for (const ClipboardTextCase& c : kClipboardTextCases) {
    EXPECT_EQ(ClipboardUtf8(c.Data, static_cast<std::uint32_t>(c.Data.size())), c.Utf8) << c.Name;
  }
}

TEST(ClipboardUtf8, TakesNoMoreThanTheSize) {
  EXPECT_EQ(ClipboardUtf8(WithNul("abc"), 2), "ab");
}

TEST(ClipboardControlString, IsOsc52WithBase64) {
  EXPECT_EQ(ClipboardControlString("\n! MOV  AX,A%"), "\x1b]52;c;CiEgTU9WICBBWCxBJQ==\x07");
  EXPECT_EQ(ClipboardControlString(""), "\x1b]52;c;\x07");
}

TEST(TerminalClipboard, SendsOsc52AndAnswersSuccess) {
  // No desktop tool for this test: the text goes to the terminal only.
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  std::string written;
  TerminalConsole console(GlyphEncoding::kUtf8, ScreenSize{80, 25},
                          [&written](std::string_view bytes) { written += bytes; });
  console.Flush();  // the screen is on the terminal: what follows is the text alone
  written.clear();
  TerminalClipboard clipboard(console);
  EXPECT_NE(clipboard.Open(), 0);
  EXPECT_NE(clipboard.Empty(), 0);
  EXPECT_NE(clipboard.Close(), 0);
  std::string data("\r\n\x84%\0", 5);
  EXPECT_NE(clipboard.SetData(kClipboardOemText, data, 5), 0);
  EXPECT_EQ(written, "\x1b]52;c;CsOkJQ==\x07");  // "\nä%"
}

struct ToolCase {
  const char* Name;
  std::map<std::string, std::string> Environment;
  std::vector<std::string> Installed;
  std::vector<std::string> Tool;
};

const ToolCase kToolCases[] = {
    {"Wayland",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
     {"wl-copy", "xclip"},
     {"wl-copy"}},
    {"WaylandWithoutWlCopyUsesX",
     {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
     {"xclip"},
     {"xclip", "-selection", "clipboard"}},
    {"X", {{"DISPLAY", ":0"}}, {"wl-copy", "xclip", "xsel"}, {"xclip", "-selection", "clipboard"}},
    {"XWithXselOnly", {{"DISPLAY", ":0"}}, {"xsel"}, {"xsel", "--clipboard", "--input"}},
    {"NoDisplay", {}, {"wl-copy", "xclip", "xsel"}, {}},
    {"EmptyDisplay", {{"DISPLAY", ""}}, {"xclip"}, {}},
    {"NoTool", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, {}, {}},
};

TEST(ChooseClipboardTool, ByDisplayAndPath) {
  for (const ToolCase& c : kToolCases) {
    auto environment = [&c](const char* name) -> const char* {
      auto it = c.Environment.find(name);
      return it == c.Environment.end() ? nullptr : it->second.c_str();
    };
    auto findOnPath = [&c](const std::string& name) {
      bool installed = std::find(c.Installed.begin(), c.Installed.end(), name) != c.Installed.end();
      return installed ? "/usr/bin/" + name : std::string();
    };
    std::vector<std::string> tool = c.Tool;
    if (!tool.empty()) tool[0] = "/usr/bin/" + tool[0];  // started by the path found
    EXPECT_EQ(ChooseClipboardTool(environment, findOnPath), tool) << c.Name;
  }
}

TEST(FindOnPath, FindsExecutableFilesInAbsoluteDirectoriesOnly) {
  char pattern[] = "/tmp/exprasm-path-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string directory = pattern;
  std::ofstream(directory + "/tool") << "#!/bin/sh\n";
  chmod((directory + "/tool").c_str(), 0755);
  std::ofstream(directory + "/plain") << "text\n";
  mkdir((directory + "/folder").c_str(), 0755);
  std::string path = "/nonexistent::" + directory;
  EXPECT_EQ(FindOnPath("tool", path.c_str()), directory + "/tool");
  EXPECT_EQ(FindOnPath("plain", path.c_str()), "");
  EXPECT_EQ(FindOnPath("folder", path.c_str()), "");
  EXPECT_EQ(FindOnPath("missing", path.c_str()), "");
  EXPECT_EQ(FindOnPath("tool", nullptr), "");
  // From inside the directory: an empty entry, "." or a relative one never finds the tool.
  char* here = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(directory.c_str()), 0);
  EXPECT_EQ(FindOnPath("tool", ":/nonexistent"), "");
  EXPECT_EQ(FindOnPath("tool", ".:/nonexistent"), "");
  EXPECT_EQ(FindOnPath("tool", "/nonexistent:"), "");
  EXPECT_EQ(chdir(here), 0);
  free(here);
  unlink((directory + "/tool").c_str());
  unlink((directory + "/plain").c_str());
  rmdir((directory + "/folder").c_str());
  rmdir(directory.c_str());
}

// A folder on PATH with a fake `xclip`, run as the desktop's tool would be.
class FakeDesktopTool : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/exprasm-tool-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (directory_ + ":/usr/bin:/bin").c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":99", 1);
    // As the program does: a tool that quits early makes the write fail, not the process.
    signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    unsetenv("DISPLAY");
    for (const char* name : {"/xclip", "/received", "/part", "/arguments", "/pids"}) {
      unlink((directory_ + name).c_str());
    }
    rmdir(directory_.c_str());
  }
  void InstallTool(const std::string& script) {
    std::string file = directory_ + "/xclip";
    std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
    chmod(file.c_str(), 0755);
  }
  // The process ids that the tool wrote, once there are `count` of them.
  std::vector<pid_t> WaitForPids(std::size_t count) {
    std::vector<pid_t> pids;
    for (int i = 0; i < 300 && pids.size() < count; ++i) {
      if (i > 0) usleep(10000);
      pids.clear();
      std::ifstream in(directory_ + "/pids");
      for (pid_t pid; in >> pid;)
        pids.push_back(pid);
    }
    return pids;
  }
  // The file's content once it is complete (the tool renames it into place).
  std::string WaitForFile(const std::string& name) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream in(directory_ + name, std::ios::binary);
      if (in) return std::string(std::istreambuf_iterator<char>(in), {});
      usleep(10000);
    }
    return "(no file)";
  }

  std::string directory_;
  std::string savedPath_;
};

// Tends the tool as the wait for keys does, until `done` holds or `limit` has passed.
bool TendUntil(DesktopClipboard& desktop, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    const int next = desktop.MillisecondsToNext();
    pollfd writable{desktop.DescriptorToWrite(), POLLOUT, 0};
    poll(&writable, writable.fd >= 0 ? 1 : 0, next < 0 || next > 10 ? 10 : next);
    desktop.Tend();
  }
  return true;
}

// A process that runs (not ended, not a zombie).
bool Running(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  return end == std::string::npos || end + 2 >= line.size() || line[end + 2] != 'Z';
}

// A process that ended and was reaped: its number is free.
bool Reaped(pid_t pid) {
  errno = 0;
  return kill(pid, 0) == -1 && errno == ESRCH;
}

TEST_F(FakeDesktopTool, GetsTheTextOnItsStandardInput) {
  InstallTool(
      "cd \"$(dirname \"$0\")\" && echo \"$@\" > arguments && cat > part && mv part received");
  DesktopClipboard desktop;
  desktop.Hand("\n! MOV  AX,A%\n'Ã¤");
  EXPECT_EQ(WaitForFile("/received"), "\n! MOV  AX,A%\n'Ã¤");
  EXPECT_EQ(WaitForFile("/arguments"), "-selection clipboard\n");
}

// More than a pipe holds: Hand returns at once, and the rest is fed while the program waits,
// as the tool takes it.
TEST_F(FakeDesktopTool, ALongTextIsFedWhileTheProgramWaits) {
  InstallTool("cd \"$(dirname \"$0\")\" && cat > part && mv part received");
  DesktopClipboard desktop;
  std::string text;
  while (text.size() < (1u << 20))
    text += "! MOV   AX, A%\n";
  const auto start = std::chrono::steady_clock::now();
  desktop.Hand(text);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GE(desktop.DescriptorToWrite(), 0) << "text left for the pipe";
  ASSERT_TRUE(TendUntil(desktop, [&] { return desktop.DescriptorToWrite() < 0; }));
  EXPECT_EQ(WaitForFile("/received"), text);
}

TEST_F(FakeDesktopTool, AToolThatNeverReadsDoesNotHoldUpTheProgram) {
  InstallTool("exec sleep 2");
  DesktopClipboard desktop;
  auto start = std::chrono::steady_clock::now();
  desktop.Hand(std::string(1 << 20, 'x'));  // far more than a pipe holds
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GT(desktop.MillisecondsToNext(), 0);
  EXPECT_LE(desktop.MillisecondsToNext(), DesktopClipboard::kDeadlineMs);
}

// The tool's pid and that of the child it starts, as the tool writes them.
constexpr const char* kHangsWithAChild =
    "cd \"$(dirname \"$0\")\" || exit 1\n"
    "sleep 30 &\n"
    "echo $$ $! >> pids\n"
    "exec sleep 30";

// A tool that hangs is ended at its deadline with its whole group: the child it started goes
// too, and both are reaped.
TEST_F(FakeDesktopTool, AToolThatHangsIsEndedWithItsChildAtTheDeadline) {
  InstallTool(kHangsWithAChild);
  DesktopClipboard desktop;
  const auto start = std::chrono::steady_clock::now();
  desktop.Hand("text");
  const std::vector<pid_t> pids = WaitForPids(2);
  ASSERT_EQ(pids.size(), 2u);
  for (pid_t pid : pids)
    EXPECT_TRUE(Running(pid)) << pid;
  ASSERT_TRUE(TendUntil(desktop, [&] { return desktop.MillisecondsToNext() < 0; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(DesktopClipboard::kDeadlineMs));
  for (pid_t pid : pids)
    EXPECT_TRUE(Reaped(pid)) << pid << " still there";
}

// The next export ends the tool before it at once, with its group; the last one goes with the
// program.
TEST_F(FakeDesktopTool, TheNextToolEndsTheOneBeforeAndTheLastGoesWithTheProgram) {
  InstallTool(kHangsWithAChild);
  std::vector<pid_t> first;
  std::vector<pid_t> pids;
  {
    DesktopClipboard desktop;
    desktop.Hand("one");
    first = WaitForPids(2);
    desktop.Hand("two");
    for (pid_t pid : first)
      EXPECT_TRUE(Reaped(pid)) << pid << " still there";
    pids = WaitForPids(4);
    ASSERT_EQ(pids.size(), 4u);
    EXPECT_TRUE(Running(pids[2]) && Running(pids[3]));
  }
  for (pid_t pid : pids)
    EXPECT_TRUE(Reaped(pid)) << pid << " still there";
}

// A tool that takes the text and ends in time is reaped when it ends; the process it leaves
// to serve the selection stays past the deadline, and goes with the program.
TEST_F(FakeDesktopTool, WhatAToolLeavesBehindLivesUntilTheProgramEnds) {
  InstallTool(
      "cd \"$(dirname \"$0\")\" || exit 1\n"
      "cat > /dev/null\n"
      "sleep 30 &\n"
      "echo $$ $! >> pids");
  std::vector<pid_t> pids;
  {
    DesktopClipboard desktop;
    desktop.Hand("text");
    pids = WaitForPids(2);
    ASSERT_EQ(pids.size(), 2u);
    ASSERT_TRUE(TendUntil(desktop, [&] { return Reaped(pids[0]); })) << "the tool not reaped";
    usleep((DesktopClipboard::kDeadlineMs + 100) * 1000);
    desktop.Tend();
    EXPECT_TRUE(Running(pids[1])) << "the process it left was ended";
  }
  EXPECT_TRUE(Reaped(pids[1])) << pids[1] << " outlived the program";
}

}  // namespace
}  // namespace exprasm
