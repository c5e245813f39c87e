// A run of the program with its standard output redirected to a file of the test's own, as a
// user runs it with "exprasm > out.asm": the screen stays on the terminal, the text goes to the
// file.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "pty_session.hpp"

namespace exprasm::e2e {

class RedirectedSession : public ::testing::Test {
 protected:
  static SessionOptions ToFile(const TempFile& file) {
    SessionOptions options;
    options.standardOutput = file.Path();
    return options;
  }

  // Waits until the file holds exactly `expected` (it is written after the screen lines).
  bool WaitForOutput(std::string_view expected) {
    return session_.WaitUntil([&] { return output_.Contents() == expected; });
  }

  TempFile output_{"stdout"};
  PtySession session_{ToFile(output_)};
};

}  // namespace exprasm::e2e
