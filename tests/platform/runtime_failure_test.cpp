// The codes that failed writes are reported with.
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
    {ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61},          {EACCES, 70},         {EPERM, 70},
    {EROFS, 70},  {EIO, 57},    {EPIPE, EPIPE + 100}, {EBADF, EBADF + 100},
};

TEST(WriteFailureCode, MapsTheCauseToTheReportedCode) {
  for (const CodeCase& c : kCodeCases) {
    EXPECT_EQ(WriteFailureCode(c.ErrnoValue), c.Code) << "errno " << c.ErrnoValue;
  }
}

// Any other cause must be reported by its number alone: never a code the error
// report would name, nor the code of exhausted memory.
TEST(WriteFailureCode, OtherCausesAvoidTheNamedCodes) {
  const int kNamedCodes[] = {7, 53, 58, 61, 64, 70, 71, 72, 74, 75, 76};
  for (int errnoValue = 1; errnoValue < 200; ++errnoValue) {
    if (errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG ||
        errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS || errnoValue == EIO) {
      continue;
    }
    for (int named : kNamedCodes) {
      EXPECT_NE(WriteFailureCode(errnoValue), named) << "errno " << errnoValue;
    }
  }
}

}  // namespace
}  // namespace exprasm
