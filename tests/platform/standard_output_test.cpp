// Standard output: the exact bytes into a file, a pipe and a full disk; and the text
// for people split at its line breaks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/exact_output.hpp"
#include "platform/runtime_failure.hpp"
#include "platform/text_output.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm {
namespace {

// Every byte value, CR LF and NUL included, as a redirected standard output gets them.
std::string AllBytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<char>(i * 7 % 256));
  return bytes;
}

std::string ReadAll(int fd) {
  std::string bytes;
  char chunk[4096];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0)
    bytes.append(chunk, static_cast<std::size_t>(n));
  return bytes;
}

TEST(ExactOutput, WritesTheExactBytesToAFile) {
  char name[] = "/tmp/exprasm-output-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  const std::string bytes = "\r\n! MOV  AX,A%\r\n" + AllBytes(300);
  {
    ExactOutput output(fd);
    output.Write(bytes.substr(0, 10));
    output.Write(bytes.substr(10));
    output.Flush();
  }
  lseek(fd, 0, SEEK_SET);
  EXPECT_EQ(ReadAll(fd), bytes);
  close(fd);
  unlink(name);
}

TEST(ExactOutput, NothingIsWrittenBeforeFlushUntilTheBufferIsFull) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  ExactOutput output(fds[1]);
  output.Write("abc");
  char byte;
  EXPECT_EQ(read(fds[0], &byte, 1), -1);  // still buffered
  output.Flush();
  EXPECT_EQ(read(fds[0], &byte, 1), 1);
  close(fds[0]);
  close(fds[1]);
}

// More than a pipe holds, through a non-blocking descriptor: partial writes and EAGAIN.
TEST(ExactOutput, WritesAllBytesIntoASlowPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const std::string bytes = AllBytes(1 << 20);
  std::string received;
  std::thread reader([&] {
    char chunk[1000];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) {
      received.append(chunk, static_cast<std::size_t>(n));
      usleep(50);
    }
  });
  {
    ExactOutput output(fds[1]);
    output.Write(bytes);
    output.Flush();
  }
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(received == bytes);
}

TEST(ExactOutput, AFullDiskIsRunTimeFailure61) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  ExactOutput output(fd);
  output.Write("\r\n! MOV  AX,A%\r\n");
  try {
    output.Flush();
    FAIL() << "the write to /dev/full did not fail";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code(), kDiskFull);
  }
  output.Flush();  // the failed bytes were dropped: nothing is retried
  close(fd);
}

// A reader that has gone is no run-time failure: the program ends quietly on it.
TEST(ExactOutput, AClosedPipeIsABrokenPipeNotAFailure) {
  signal(SIGPIPE, SIG_IGN);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  ExactOutput output(fds[1]);
  output.Write("x");
  EXPECT_THROW(output.Flush(), BrokenPipe);
  // Large bytes go out without the buffer, and fail the same way.
  EXPECT_THROW(output.Write(std::string(ExactOutput::kBufferSize, 'x')), BrokenPipe);
  close(fds[1]);
}

// A full buffer is written at once; the reader gets it while the output still lives.
TEST(ExactOutput, AFullBufferGoesOutWithoutFlush) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string bytes = AllBytes(ExactOutput::kBufferSize);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    pollfd ready{fds[0], POLLIN, 0};
    while (received.size() < bytes.size() && poll(&ready, 1, 2000) > 0) {
      ssize_t n = read(fds[0], chunk, sizeof chunk);
      if (n <= 0) break;
      received.append(chunk, static_cast<std::size_t>(n));
    }
  });
  ExactOutput output(fds[1]);
  output.Write(bytes);
  reader.join();
  EXPECT_TRUE(received == bytes);
  close(fds[0]);
  close(fds[1]);
}

// The text of standard output as the terminal sees it: each piece printed as glyphs
// is shown in [], each line break as |, each flush as #.
struct TextCase {
  const char* Name;
  std::vector<std::string> Writes;
  std::string Events;
};

const TextCase kTextCases[] = {
    {"GeneratedText",
     {"\r\n! MOV  AX,A%\r\n! ADD  AX,B%", "\r\n"},
     "|[! MOV  AX,A%]|[! ADD  AX,B%]|#"},
    {"LoneCrAndLfAreGlyphs", {"a\rb\nc"}, "[a][\r][b\nc]#"},
    {"CrLfSplitBetweenWrites", {"a\r", "\nb"}, "[a]|[b]#"},
    {"CrThenSomethingElse", {"a\r", "b"}, "[a][\r][b]#"},
    {"CrAtTheEndIsPrintedAtFlush", {"a\r"}, "[a][\r]#"},
    {"CrCrLf", {"\r\r\n"}, "[\r]|#"},
    {"ControlBytesStayInTheText", {std::string("\x1b[2J\0", 5)}, std::string("[\x1b[2J\0]#", 8)},
};

TEST(TextOutput, SplitsAtLineBreaks) {
  for (const TextCase& c : kTextCases) {
    std::string events;
    TextOutput output(
        [&events](std::string_view text) {
          events += '[';
          events += text;
          events += ']';
        },
        [&events] { events += "|"; }, [&events] { events += "#"; });
    for (const std::string& write : c.Writes)
      output.Write(write);
    output.Flush();
    EXPECT_EQ(events, c.Events) << c.Name;
  }
}

// Through a console the generated text lands on the screen rows as the PC would show it.
TEST(TextOutput, ThroughAConsoleKeepsItsCursor) {
  MemoryConsole console(20, 4);
  console.Locate(2, 1);
  TextOutput output([&console](std::string_view text) { console.Print(text); },
                    [&console] { console.NewLine(); }, [&console] { console.Flush(); });
  output.Write("\r\n! MOV  AX,A%\r\n! ADD  AX,B%");
  output.Write("\r\n");
  output.Flush();
  // Rows 3 and 4 got the lines; the final line break on the last row scrolled.
  EXPECT_EQ(console.RowText(1), "                    ");
  EXPECT_EQ(console.RowText(2), "! MOV  AX,A%        ");
  EXPECT_EQ(console.RowText(3), "! ADD  AX,B%        ");
  EXPECT_EQ(console.RowText(4), "                    ");
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.FlushCount(), 1);
}

}  // namespace
}  // namespace exprasm
