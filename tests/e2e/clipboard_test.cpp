// The clipboard export as a terminal sees it: one OSC 52 sequence per expression, whose base64
// payload is the generated text in UTF-8, while the file gets the code page 437 bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "input_box_screen.hpp"
#include "pty_session.hpp"
#include "redirected_session.hpp"

namespace exprasm::e2e {
namespace {

constexpr std::string_view kOsc52Start = "\x1b]52;c;";

std::optional<std::string> DecodeBase64(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      if (i + 2 < text.size() || (i + 1 < text.size() && text[i + 1] != '=')) return std::nullopt;
      break;
    }
    const std::size_t value = kAlphabet.find(text[i]);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// The payloads of all OSC 52 sequences in the output, in order; a payload that does not decode
// is kept as "<bad base64: ...>" so that it shows in the failure.
std::vector<std::string> ClipboardPayloads(std::string_view raw) {
  std::vector<std::string> payloads;
  for (std::size_t at = raw.find(kOsc52Start); at != std::string_view::npos;
       at = raw.find(kOsc52Start, at + 1)) {
    const std::size_t begin = at + kOsc52Start.size();
    const std::size_t end = raw.find('\a', begin);
    if (end == std::string_view::npos) break;
    const std::string_view encoded = raw.substr(begin, end - begin);
    payloads.push_back(
        DecodeBase64(encoded).value_or("<bad base64: " + std::string(encoded) + ">"));
  }
  return payloads;
}

// The clipboard holds the generated text without the final CR LF of standard output. Its line
// breaks may reach the terminal as CR LF or as LF alone.
std::string WithLineFeeds(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

class ClipboardExport : public RedirectedSession {
 protected:
  // Compiles `keys` and gives the clipboard payloads sent up to the wait for a key.
  std::vector<std::string> PayloadsAfter(std::string_view keys, std::string_view infix) {
    EXPECT_TRUE(WaitForEditor(session_)) << session_.Dump();
    session_.Type(keys);
    EXPECT_TRUE(WaitForResult(session_, infix)) << session_.Dump();
    return ClipboardPayloads(session_.RawOutput());
  }

  static void ExpectText(const std::vector<std::string>& payloads, const std::string& text) {
    ASSERT_EQ(payloads.size(), 1u) << "one export per expression";
    EXPECT_TRUE(payloads[0] == text || payloads[0] == WithLineFeeds(text))
        << "clipboard: " << Escaped(payloads[0]) << "\nexpected:  " << Escaped(text);
  }
};

TEST_F(ClipboardExport, HoldsTheGeneratedText) {
  const auto payloads = PayloadsAfter("a%+b%*3%<enter>", " Infix Notion = A% + B% * 3% :");
  ExpectText(payloads,
             "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%\r\n"
             "! ADD   AX, BX");
}

// The file gets the exact byte 142 of the capital; the clipboard, for people, gets its glyph.
TEST_F(ClipboardExport, IsUtf8WhileTheFileKeepsCodePage437) {
  const auto payloads = PayloadsAfter("a%+x\u00e4%<enter>", " Infix Notion = A% + X\u00c4% :");
  ExpectText(payloads, "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, X\u00c4%");
  EXPECT_TRUE(WaitForOutput("\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, X\x8E%\r\n"))
      << Escaped(output_.Contents());
}

TEST_F(ClipboardExport, NoLineGivesTheLineBreakAlone) {
  const auto payloads = PayloadsAfter("<enter>", " Infix Notion = :");
  ExpectText(payloads, "\r\n");
}

TEST_F(ClipboardExport, EachExpressionIsExportedAgain) {
  const auto first = PayloadsAfter("a%-b%<enter>", " Infix Notion = A% - B% :");
  ExpectText(first, "\r\n\r\n! MOV   AX, A%\r\n! SUB   AX, B%");
  session_.Type("<end>");
  ASSERT_TRUE(WaitForField(session_, "a%-b%", kFieldColumn)) << session_.Dump();
  session_.Type("<end> or c%<enter>");
  ASSERT_TRUE(WaitForResult(session_, " Infix Notion = A% - B% OR C% :")) << session_.Dump();
  const auto payloads = ClipboardPayloads(session_.RawOutput());
  ASSERT_EQ(payloads.size(), 2u);
  const std::string second = "\r\n\r\n! MOV   AX, A%\r\n! SUB   AX, B%\r\n! OR    AX, C%";
  EXPECT_TRUE(payloads[1] == second || payloads[1] == WithLineFeeds(second))
      << Escaped(payloads[1]);
}

// A fake `xclip` on PATH (DISPLAY set), which writes its process id and that of the process it
// starts into a file beside it.
class FakeDesktopTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/exprasm-e2e-tool-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    for (const char* name : {"/xclip", "/pids"})
      unlink((directory_ + name).c_str());
    rmdir(directory_.c_str());
  }

  SessionOptions WithTool(const std::string& script) {
    const std::string file = directory_ + "/xclip";
    std::ofstream(file) << "#!/bin/sh\ncd \"$(dirname \"$0\")\" || exit 1\n" << script << "\n";
    chmod(file.c_str(), 0755);
    SessionOptions options;
    options.standardOutput = output_.Path();
    options.environment = {"DISPLAY=:0", "PATH=" + directory_ + ":/usr/bin:/bin"};
    return options;
  }

  // The process ids the tools wrote, once there are `count` of them.
  std::vector<pid_t> WaitForPids(PtySession& session, std::size_t count) {
    std::vector<pid_t> pids;
    session.WaitUntil([&] {
      pids.clear();
      std::ifstream in(directory_ + "/pids");
      for (pid_t pid; in >> pid;)
        pids.push_back(pid);
      return pids.size() >= count;
    });
    return pids;
  }

  std::string directory_;
  TempFile output_{"stdout"};
};

// Ended and reaped by its parent (the program): the number is free.
bool Reaped(pid_t pid) {
  errno = 0;
  return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// Not running: reaped, or ended and waiting for a parent to reap it.
bool Ended(pid_t pid) {
  if (Reaped(pid)) return true;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'Z';
}

constexpr const char* kHangsWithAChild =
    "sleep 30 &\n"
    "echo $$ $! >> pids\n"
    "exec sleep 30";

// A tool that hangs (and has started a child) holds up nothing: the key after the expression
// is taken while it hangs, the next expression starts at once and its export ends the tool
// before it, and the last tool is ended with its child at its deadline while the program
// waits for a key.
TEST_F(FakeDesktopTool, AToolThatHangsHoldsUpNothingAndIsEndedWithItsChild) {
  PtySession session(WithTool(kHangsWithAChild));
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%<enter>");
  ASSERT_TRUE(WaitForResult(session, " Infix Notion = A% + B% :")) << session.Dump();
  session.Type("<end>");
  ASSERT_TRUE(WaitForField(session, "a%+b%", kFieldColumn)) << "the key was lost\n"
                                                            << session.Dump();
  const std::vector<pid_t> first = WaitForPids(session, 2);
  ASSERT_EQ(first.size(), 2u);

  session.Type("<end>-1%<enter>");
  ASSERT_TRUE(WaitForResult(session, " Infix Notion = A% + B% - 1% :")) << session.Dump();
  for (pid_t pid : first)
    EXPECT_TRUE(Reaped(pid)) << "the first tool's process " << pid << " is still there";
  const std::vector<pid_t> pids = WaitForPids(session, 4);
  ASSERT_EQ(pids.size(), 4u);
  EXPECT_TRUE(session.WaitUntil([&] { return Reaped(pids[2]) && Reaped(pids[3]); }))
      << "the second tool and its child were not ended at the deadline";
  EXPECT_EQ(output_.Contents(),
            "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n"
            "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n! SUB   AX, 1%\r\n");

  session.Type("<end>");
  ASSERT_TRUE(WaitForField(session, "a%+b%-1%", kFieldColumn)) << session.Dump();
  session.Type("<esc>");
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(status->exited && status->code == 0);
}

struct ToolEndCase {
  const char* name;
  int signal;  // 0: Esc
};

void PrintTo(const ToolEndCase& c, std::ostream* out) {
  *out << c.name;
}

const ToolEndCase kToolEndCases[] = {{"Esc", 0}, {"Term", SIGTERM}, {"Hup", SIGHUP}};

class ToolAtTheEnd : public FakeDesktopTool, public ::testing::WithParamInterface<ToolEndCase> {};

// A tool that takes the text and ends in time is reaped at once; the process it leaves to serve
// the selection stays past the deadline, and goes with the program, however the program ends.
TEST_P(ToolAtTheEnd, NothingOfItOutlivesTheProgram) {
  PtySession session(WithTool("cat > /dev/null\nsleep 30 &\necho $$ $! >> pids"));
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%<enter>");
  ASSERT_TRUE(WaitForResult(session, " Infix Notion = A% + B% :")) << session.Dump();
  const std::vector<pid_t> pids = WaitForPids(session, 2);
  ASSERT_EQ(pids.size(), 2u);
  EXPECT_TRUE(session.WaitUntil([&] { return Reaped(pids[0]); })) << "the tool was not reaped";
  session.WaitUntil([] { return false; }, milliseconds(700));
  EXPECT_FALSE(Ended(pids[1])) << "the process the tool left was ended at the deadline";

  if (GetParam().signal == 0) {
    session.Type("<end>");
    ASSERT_TRUE(WaitForField(session, "a%+b%", kFieldColumn)) << session.Dump();
    session.Type("<esc>");
  } else {
    session.Signal(GetParam().signal);
  }
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_TRUE(session.WaitUntil([&] { return Ended(pids[1]); }))
      << "process " << pids[1] << " outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Clipboard, ToolAtTheEnd, ::testing::ValuesIn(kToolEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace exprasm::e2e
