// The terminal keyboard on a pipe in place of the terminal: keys decoded from the
// bytes, the escape wait, polling without blocking and a terminal that has gone.
#include "platform/terminal_keyboard.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/runtime_failure.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm {
namespace {

// The pipe is made before the keyboard that reads from it.
struct Pipe {
  Pipe() {
    if (pipe(Fds) != 0) Fds[0] = Fds[1] = -1;
  }
  int Fds[2];
};

class TerminalKeyboardTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_GE(fds_[0], 0); }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void HangUp() {
    close(fds_[1]);
    fds_[1] = -1;
  }

  Pipe pipe_;
  int* fds_ = pipe_.Fds;
  MemoryConsole console_;
  TerminalKeyboard keyboard_{fds_[0], console_};
};

TEST_F(TerminalKeyboardTest, ReadKeyDecodesWhatArrives) {
  Type("a\x1b[21;5~\x1b[D");
  std::string key;
  keyboard_.ReadKey(key);
  EXPECT_EQ(key, "a");
  keyboard_.ReadKey(key);
  EXPECT_EQ(key, std::string("\0g", 2));  // Ctrl+F10, scan code 103
  keyboard_.ReadKey(key);
  EXPECT_EQ(key, std::string("\0K", 2));  // Left, 75
}

TEST_F(TerminalKeyboardTest, ReadKeyFlushesTheScreenFirst) {
  Type("x");
  std::string key;
  keyboard_.ReadKey(key);
  EXPECT_EQ(console_.FlushCount(), 1);
}

TEST_F(TerminalKeyboardTest, ALoneEscIsTheKeyEscAfterTheWait) {
  Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  std::string key;
  keyboard_.ReadKey(key);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(key, "\x1b");
  EXPECT_GE(waited, std::chrono::milliseconds(KeyDecoder::kEscapeWaitMs - 5));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));
}

TEST_F(TerminalKeyboardTest, PollKeyNeverWaits) {
  std::string key;
  EXPECT_FALSE(keyboard_.PollKey(key));
  Type("\x1b");
  EXPECT_FALSE(keyboard_.PollKey(key));  // the escape wait has not run out yet
  usleep((KeyDecoder::kEscapeWaitMs + 10) * 1000);
  EXPECT_TRUE(keyboard_.PollKey(key));
  EXPECT_EQ(key, "\x1b");
  Type("\xC3\xA4q");
  EXPECT_TRUE(keyboard_.PollKey(key));
  EXPECT_EQ(key, "\x84");
  EXPECT_TRUE(keyboard_.PollKey(key));
  EXPECT_EQ(key, "q");
  EXPECT_FALSE(keyboard_.PollKey(key));
}

TEST_F(TerminalKeyboardTest, DiscardPendingDropsDecodedAndPartialKeys) {
  Type("ab\x1b[2");
  std::string key;
  EXPECT_TRUE(keyboard_.PollKey(key));
  keyboard_.DiscardPending();  // "b" and the partial sequence are gone
  Type("~c");
  keyboard_.ReadKey(key);
  EXPECT_EQ(key, "~");
}

TEST_F(TerminalKeyboardTest, KeysAlreadyDecodedAreTakenWithoutDrawing) {
  Type("abc");
  std::string key;
  EXPECT_EQ(keyboard_.ReadKey(key), KeyWait::kKey);
  EXPECT_EQ(console_.FlushCount(), 1);
  EXPECT_TRUE(keyboard_.PollKey(key));
  EXPECT_EQ(key, "b");
  EXPECT_EQ(keyboard_.ReadKey(key), KeyWait::kKey);
  EXPECT_EQ(key, "c");
  EXPECT_EQ(console_.FlushCount(), 1) << "no drawing while keys are waiting";
}

// The events of the signal handlers: each kind handled once however often it came; a new
// size ends the wait without a key, a continue only makes the wait go on.
TEST(TerminalKeyboardEvents, ANewSizeEndsTheWaitAndAContinueDoesNot) {
  Pipe keysPipe, eventsPipe;
  std::string handled;
  MemoryConsole console;
  KeyWaitHooks hooks;
  hooks.OnEvent = [&handled](char event) {
    handled += event;
    return event == 'W';
  };
  TerminalKeyboard keyboard(keysPipe.Fds[0], console, eventsPipe.Fds[0], hooks);
  fcntl(eventsPipe.Fds[0], F_SETFL, O_NONBLOCK);
  ASSERT_EQ(write(eventsPipe.Fds[1], "WWC", 3), 3);
  std::string key;
  EXPECT_EQ(keyboard.ReadKey(key), KeyWait::kResized);
  EXPECT_EQ(handled, "WC");
  ASSERT_EQ(write(eventsPipe.Fds[1], "C", 1), 1);
  ASSERT_EQ(write(keysPipe.Fds[1], "k", 1), 1);
  EXPECT_EQ(keyboard.ReadKey(key), KeyWait::kKey);
  EXPECT_EQ(key, "k");
  for (int fd : {keysPipe.Fds[0], keysPipe.Fds[1], eventsPipe.Fds[0], eventsPipe.Fds[1]})
    close(fd);
}

// While a notice stands instead of the screen, every key but Esc is dropped as it is taken:
// by the wait for a key and by a poll alike.
TEST(TerminalKeyboardOnlyEscape, DropsEveryOtherKeyWhileItHolds) {
  Pipe keysPipe;
  MemoryConsole console;
  bool onlyEscape = true;
  KeyWaitHooks hooks;
  hooks.OnlyEscape = [&onlyEscape] { return onlyEscape; };
  TerminalKeyboard keyboard(keysPipe.Fds[0], console, -1, hooks);
  ASSERT_EQ(write(keysPipe.Fds[1], "a\r\x1b[D", 5), 5);
  std::string key;
  EXPECT_FALSE(keyboard.PollKey(key));
  ASSERT_EQ(write(keysPipe.Fds[1], "b\x1b", 2), 2);
  EXPECT_EQ(keyboard.ReadKey(key), KeyWait::kKey);
  EXPECT_EQ(key, "\x1b");
  onlyEscape = false;
  ASSERT_EQ(write(keysPipe.Fds[1], "c", 1), 1);
  EXPECT_EQ(keyboard.ReadKey(key), KeyWait::kKey);
  EXPECT_EQ(key, "c");
  for (int fd : keysPipe.Fds)
    close(fd);
}

TEST_F(TerminalKeyboardTest, ATerminalThatHasGoneIsAFailure) {
  HangUp();
  std::string key;
  try {
    keyboard_.ReadKey(key);
    FAIL() << "ReadKey returned on a terminal that has gone";
  } catch (const RuntimeFailure& failure) {
    EXPECT_EQ(failure.Code(), kDeviceIoError);
  }
}

}  // namespace
}  // namespace exprasm
