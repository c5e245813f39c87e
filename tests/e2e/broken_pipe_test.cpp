// Standard output into a pipe whose reader has gone, as in "exprasm | head -1": the
// interactive program gives the terminal back and then ends as SIGPIPE ends the
// standard tools, without an error report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "input_box_screen.hpp"
#include "pty_session.hpp"
#include "restored_terminal.hpp"

namespace exprasm::e2e {
namespace {

TEST(BrokenPipe, RestoresTheTerminalAndEndsBySigpipe) {
  TempFile fifo("stdout-fifo");
  ASSERT_EQ(::mkfifo(fifo.Path().c_str(), 0600), 0);
  // The reader is there first, so that the program's open for writing does not wait; the
  // program must not inherit it, or the pipe would keep a reader.
  int reader = ::open(fifo.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  SessionOptions options;
  options.standardOutput = fifo.Path();
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  ::close(reader);

  session.Type("a%+1%<enter>");
  const std::optional<ExitStatus> status = session.WaitForExit();
  ASSERT_TRUE(status.has_value()) << "still running\n" << session.Dump();
  EXPECT_FALSE(status->exited) << "exit status " << status->code;
  EXPECT_EQ(status->signal, SIGPIPE);

  ExpectTerminalRestored(session);
  // No report: the screen shows the expression's lines and nothing of a failure.
  for (int row = 1; row <= PtySession::kRows; ++row) {
    EXPECT_EQ(session.Row(row).find("error"), std::string::npos) << session.Dump();
  }
}

}  // namespace
}  // namespace exprasm::e2e
