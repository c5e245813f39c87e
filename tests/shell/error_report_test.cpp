// The error report on the screen: the code, the name where the table knows it, and the
// report of its own for exhausted memory.
#include "shell/error_report.hpp"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm::testing {
namespace {

TEST(ErrorReportTest, CodeInTheTableGivesThreeLinesAtTheCursor) {
  MemoryConsole screen;
  // Three lines from row 22 end on row 24. Started one row lower, the last would land on row 25,
  // where a line break scrolls the screen and shifts every expected row.
  screen.Locate(22, 1);
  ErrorReport(screen, 61);
  EXPECT_EQ(screen.RowText(21), Row(""));
  EXPECT_EQ(screen.RowText(22), Row("error  61 "));
  EXPECT_EQ(screen.RowText(23), Row("ERROR is Disk Full"));
  EXPECT_EQ(screen.RowText(24), Row(" 61 "));
  EXPECT_EQ(screen.RowText(25), Row(""));
}

TEST(ErrorReportTest, EveryNameOfTheTable) {
  struct Case {
    int Code;
    const char* Name;
  };
  const Case kCases[] = {
      {53, "File Not Found"},   {58, "File Already Exists"}, {61, "Disk Full"},
      {64, "Bad File Name"},    {70, "Permission Denied"},   {71, "Disk Not Ready"},
      {72, "Disk Media Error"}, {74, "Rename Across Disks"}, {75, "Path File Access Error"},
      {76, "Path Not Found"},
  };
  for (const Case& c : kCases) {
    // A new console for each code puts its report at row 1; a shared one would carry the cursor
    // and old rows over.
    MemoryConsole screen;
    ErrorReport(screen, c.Code);
    // Spelled out here without FormatNumber, so the expected text does not depend on it. Code 53
    // gives " 53 ", hence two blanks in "error  53 ".
    std::string number = " ";
    number += std::to_string(c.Code);
    number += ' ';
    EXPECT_EQ(screen.RowText(1), Row("error " + number));
    EXPECT_EQ(screen.RowText(2), Row(std::string("ERROR is ") + c.Name));
    EXPECT_EQ(screen.RowText(3), Row(number));
    EXPECT_EQ(screen.RowText(4), Row(""));
  }
}

TEST(ErrorReportTest, CodeOutsideTheTableGivesTwoLines) {
  MemoryConsole screen;
  // With no name to show, the "ERROR is" line is dropped and the bare number moves up to row 2.
  ErrorReport(screen, 5);
  EXPECT_EQ(screen.RowText(1), Row("error  5 "));
  EXPECT_EQ(screen.RowText(2), Row(" 5 "));
  EXPECT_EQ(screen.RowText(3), Row(""));
}

TEST(ErrorReportTest, OutOfMemoryLeavesOnlyItsLine) {
  MemoryConsole screen;
  screen.Locate(20, 1);
  // Text left on row 20 lets the blank-row checks below prove that the report clears the screen
  // and starts from the top.
  screen.Print(" Infix Notion = A% : ");
  ErrorReport(screen, 7);
  EXPECT_EQ(screen.RowText(1), Row("OUT OF MEMORY !: Reboot "));
  for (int row = 2; row <= 25; ++row)
    EXPECT_EQ(screen.RowText(row), Row("")) << "row " << row;
  EXPECT_EQ(screen.CursorRow(), 2);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

// A number that is not negative gets a blank where the minus sign would stand, and a blank always
// follows: 0 gives " 0 ", -1 gives "-1 ".
TEST(ErrorReportTest, NumberFormat) {
  struct Case {
    int Value;
    const char* Text;
  };
  const Case kCases[] = {
      {61, " 61 "}, {0, " 0 "}, {-1, "-1 "}, {-32768, "-32768 "}, {32767, " 32767 "},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(FormatNumber(c.Value), c.Text);
}

}  // namespace
}  // namespace exprasm::testing
