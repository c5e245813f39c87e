// The codes that failed reads and writes are reported with.
#include "platform/runtime_failure.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace exprasm {
namespace {

struct CodeCase {
  int ErrnoValue;
  int Code;
};

const CodeCase kCodeCases[] = {
    {ENOENT, 53},       {EEXIST, 58},  {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61},
    {ENAMETOOLONG, 64}, {EACCES, 70},  {EPERM, 70},  {EROFS, 70},  {EXDEV, 74},
    {EISDIR, 75},       {ENOTDIR, 76}, {EIO, 57},    {EBADF, 109}, {EAGAIN, EAGAIN + 100},
};

TEST(FailureCode, MapsTheCauseToTheReportedCode) {
  for (const CodeCase& c : kCodeCases) {
    EXPECT_EQ(FailureCode(c.ErrnoValue), c.Code) << "errno " << c.ErrnoValue;
  }
}

// Any other cause must be reported by its number alone: never a code the error
// report would name, nor the code of exhausted memory.
TEST(FailureCode, OtherCausesAvoidTheNamedCodes) {
  const int kNamedCodes[] = {7, 53, 58, 61, 64, 70, 71, 72, 74, 75, 76};
  for (int errnoValue = 1; errnoValue < 200; ++errnoValue) {
    bool mapped = false;
    for (const CodeCase& c : kCodeCases) {
      mapped = mapped || (c.ErrnoValue == errnoValue && c.Code < 100);
    }
    if (mapped) continue;
    for (int named : kNamedCodes) {
      EXPECT_NE(FailureCode(errnoValue), named) << "errno " << errnoValue;
    }
  }
}

}  // namespace
}  // namespace exprasm
