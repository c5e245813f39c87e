// The clipboard export's calls for a success and for each call that fails, and the data it
// hands over: the text, a NUL byte, and a size that counts the NUL.
#include "shell/clipboard_export.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_platform.hpp"

namespace exprasm {
namespace {

constexpr int kOpen = 0x1701, kEmpty = 0x1702, kSetData = 0x1703, kClose = 0x1708;

struct FailureCase {
  const char* Failing;
  int FailCallNumber;  // 1-based position of the failing call, 0 for none
  std::vector<int> Calls;
  bool Cleared;  // what ClipboardClear tells
};

const FailureCase kFailureCases[] = {
    {"nothing", 0, {kOpen, kEmpty, kClose, kOpen, kSetData, kClose}, true},
    {"first open", 1, {kOpen}, false},
    {"empty", 2, {kOpen, kEmpty, kClose}, false},
    {"first close", 3, {kOpen, kEmpty, kClose}, false},
    {"second open", 4, {kOpen, kEmpty, kClose, kOpen}, true},
    {"set data", 5, {kOpen, kEmpty, kClose, kOpen, kSetData, kClose}, true},
    {"second close", 6, {kOpen, kEmpty, kClose, kOpen, kSetData, kClose}, true},
};

TEST(ClipboardExportTest, CallSequenceForEachFailingCall) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(std::string("failing: ") + c.Failing);
    MemoryClipboard clipboard;
    clipboard.FailCallNumber = c.FailCallNumber;
    ClipboardExport(clipboard, "\r\n! MOV   AX, A%");
    EXPECT_EQ(clipboard.Calls, c.Calls);

    MemoryClipboard firstPhase;
    firstPhase.FailCallNumber = c.FailCallNumber;
    EXPECT_EQ(ClipboardClear(firstPhase), c.Cleared);
  }
}

TEST(ClipboardExportTest, HandsOverTheTextWithItsNul) {
  struct Case {
    std::string Text;
    std::string Data;
    std::uint32_t Size;
  };
  const Case kCases[] = {
      {"\r\n! MOV   AX, A%\r\n! ADD   AX, B%",
       std::string("\r\n! MOV   AX, A%\r\n! ADD   AX, B%\0", 33), 33},
      {"\r\n", std::string("\r\n\0", 3), 3},
      {"", std::string("\0", 1), 1},
  };
  for (const Case& c : kCases) {
    MemoryClipboard clipboard;
    ClipboardExport(clipboard, c.Text);
    EXPECT_EQ(clipboard.Format, 7);
    EXPECT_EQ(clipboard.Data, c.Data);
    EXPECT_EQ(clipboard.Size, c.Size);
  }
}

}  // namespace
}  // namespace exprasm
