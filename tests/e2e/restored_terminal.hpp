// The check that the program gave the terminal back, whichever way it ended: shared by the
// tests of the program's end and of a broken pipe.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "input_box_screen.hpp"
#include "pty_session.hpp"

namespace exprasm::e2e {

// The terminal's modes after the program: line mode as before, and after the last time the
// cursor was hidden, the colours reset, the default cursor shape and the cursor shown.
inline void ExpectTerminalRestored(PtySession& session) {
  EXPECT_TRUE(SameLineSettings(session.CurrentTermios(), session.InitialTermios()))
      << "termios not restored";
  const std::string& raw = session.RawOutput();
  const std::size_t lastHide = raw.rfind("\x1b[?25l");
  const std::string tail = raw.substr(lastHide == std::string::npos ? 0 : lastHide);
  for (std::string_view reset : {"\x1b[0m", "\x1b[0 q", "\x1b[?25h"}) {
    EXPECT_NE(tail.find(reset), std::string::npos)
        << Escaped(reset) << " missing at the end of the output: " << Escaped(tail);
  }
  const Cursor cursor = session.GetCursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.shape, CursorShape::kBlock) << "libvterm's default shape";
  // A character written now shows in the terminal's own colours.
  session.FeedScreen("X");
  EXPECT_EQ(session.Foreground(cursor.row, cursor.column), kDefaultColor);
  EXPECT_EQ(session.Background(cursor.row, cursor.column), kDefaultColor);
}

}  // namespace exprasm::e2e
