// Expressions typed into the real program: the infix and reverse Polish lines on rows 20 and 21,
// the text on standard output, the row-25 message, and the next prompt offering the line again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "input_box_screen.hpp"
#include "pty_session.hpp"
#include "redirected_session.hpp"

namespace exprasm::e2e {
namespace {

constexpr std::string_view kInfix = " Infix Notion = A% + B% * 3% :";
constexpr std::string_view kRpn = " Reverse Polish Notion = A% B% 3% * +";
// CR LF, the generated lines each behind CR LF, and CR LF: the program's output format.
constexpr std::string_view kGenerated =
    "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%\r\n"
    "! ADD   AX, BX\r\n";

// The rows that no expression of these scenarios writes to when standard output is a file.
void ExpectRowsEmpty(const PtySession& session, std::initializer_list<int> rows) {
  for (int row : rows)
    EXPECT_EQ(session.Row(row), "") << "row " << row << "\n" << session.Dump();
}

struct SubmitCase {
  const char* name;
  const char* key;
};

void PrintTo(const SubmitCase& c, std::ostream* out) {
  *out << c.name;
}

const SubmitCase kSubmitCases[] = {
    {"Enter", "<enter>"},
    {"CtrlF10", "<c-f10>"},
    {"AltF10", "<a-f10>"},
};

class SubmitKey : public RedirectedSession, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(SubmitKey, CompilesTheLineAndOffersItAgainAfterTheNextKey) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%+b%*3%<ins>");  // overwrite mode here, insert mode again at the next prompt
  ASSERT_TRUE(WaitForField(session_, "a%+b%*3%", 23)) << session_.Dump();

  session_.Type(GetParam().key);
  ASSERT_TRUE(WaitForResult(session_, kInfix)) << session_.Dump();
  EXPECT_EQ(session_.Row(21), kRpn);
  ExpectRowsEmpty(session_, {1, 2, 3, 4, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25});
  for (const ExpectedRow& box : kInputBox) {
    if (box.row != kFieldRow) {
      EXPECT_EQ(session_.Row(box.row), box.text) << "row " << box.row;
    }
  }
  EXPECT_FALSE(session_.GetCursor().visible) << "the cursor is hidden while the program waits";
  EXPECT_TRUE(WaitForOutput(kGenerated)) << Escaped(output_.Contents());

  // The key that ends the wait is not typed into the next line: the field offers the previous
  // line as it was typed, with the cursor at its start, in insert mode, on a cleared screen.
  session_.Type("x");
  EXPECT_TRUE(session_.WaitUntil([&] {
    const Cursor cursor = session_.GetCursor();
    return FieldText(session_) == "a%+b%*3%" && cursor.visible && cursor.row == kFieldRow &&
           cursor.column == kFieldColumn && session_.Row(20).empty();
  })) << session_.Dump();
  EXPECT_EQ(session_.GetCursor().shape, CursorShape::kUnderline);
  EXPECT_EQ(session_.Row(21), "");
  EXPECT_EQ(output_.Contents(), kGenerated) << "nothing more is compiled";
}

INSTANTIATE_TEST_SUITE_P(Expression, SubmitKey, ::testing::ValuesIn(kSubmitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LinesCase {
  const char* name;
  const char* keys;
  const char* infix;   // row 20, without trailing blanks
  const char* rpn;     // row 21
  const char* output;  // the whole of standard output; nullptr leaves it unchecked
};

void PrintTo(const LinesCase& c, std::ostream* out) {
  *out << c.name;
}

const LinesCase kLinesCases[] = {
    {"LowerCaseIsUpperCased", "a%+b%*3%<enter>", kInfix.data(), kRpn.data(), kGenerated.data()},
    {"Parentheses", "(a%+b%)*3%<enter>",
     " Infix Notion = ( A% + B% ) * 3% :", " Reverse Polish Notion = A% B% + 3% *", nullptr},
    // The seven lower-case letters of code page 437 that have capitals, typed as UTF-8.
    {"CodePage437Letters", "x\u00e4\u00f6\u00fc\u00e9\u00f1\u00e5\u00e7%<enter>",
     " Infix Notion = X\u00c4\u00d6\u00dc\u00c9\u00d1\u00c5\u00c7% :",
     " Reverse Polish Notion = X\u00c4\u00d6\u00dc\u00c9\u00d1\u00c5\u00c7%", nullptr},
    // Enter first submits the 64 blanks that the first prompt offers.
    {"FirstEnterSubmitsTheBlanks", "<enter>",
     " Infix Notion = :", " Reverse Polish Notion =", "\r\n\r\n"},
    // The generator's type message goes to the screen behind the last item, not to the output.
    {"TypeMismatchMessageFollowsTheItems", "a%+b&<enter>", " Infix Notion = A% + B& :",
     " Reverse Polish Notion = A% B& + Error !:Varables must be of the same type", "\r\n\r\n"},
};

class ScreenLines : public RedirectedSession, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(ScreenLines, ShowTokensAndItems) {
  const LinesCase& c = GetParam();
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type(c.keys);
  ASSERT_TRUE(WaitForResult(session_, c.infix)) << session_.Dump();
  EXPECT_EQ(session_.Row(21), c.rpn);
  ExpectRowsEmpty(session_, {22, 23, 24, 25});
  if (c.output != nullptr) {
    EXPECT_TRUE(WaitForOutput(c.output)) << Escaped(output_.Contents());
  }
}

INSTANTIATE_TEST_SUITE_P(Expression, ScreenLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SecondPromptCase {
  const char* name;
  const char* keys;   // typed at the prompt that offers "a%+b%*3%"
  const char* infix;  // row 20 after them
};

void PrintTo(const SecondPromptCase& c, std::ostream* out) {
  *out << c.name;
}

const SecondPromptCase kSecondPromptCases[] = {
    {"EnterKeepsTheLine", "<enter>", kInfix.data()},
    {"EndKeepsItForEditing", "<end>-1%<enter>", " Infix Notion = A% + B% * 3% - 1% :"},
    {"HomeKeepsItForEditing", "<home>(<end>)<enter>", " Infix Notion = ( A% + B% * 3% ) :"},
    {"BackspaceKeepsIt", "<bs>d<enter>", " Infix Notion = DA% + B% * 3% :"},
    {"CharacterReplacesIt", "c%<enter>", " Infix Notion = C% :"},
    {"DelEmptiesIt", "<del><enter>", " Infix Notion = :"},
};

class SecondPrompt : public RedirectedSession,
                     public ::testing::WithParamInterface<SecondPromptCase> {};

TEST_P(SecondPrompt, FirstKeyDecidesWhetherThePreviousLineStays) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%+b%*3%<enter>");
  ASSERT_TRUE(WaitForResult(session_, kInfix)) << session_.Dump();
  session_.Type("<right>");
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.Row(20).empty(); })) << session_.Dump();
  ASSERT_TRUE(WaitForField(session_, "a%+b%*3%", kFieldColumn)) << session_.Dump();

  session_.Type(GetParam().keys);
  EXPECT_TRUE(WaitForResult(session_, GetParam().infix)) << session_.Dump();
}

INSTANTIATE_TEST_SUITE_P(Expression, SecondPrompt, ::testing::ValuesIn(kSecondPromptCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RejectedExpression = RedirectedSession;

// The message goes on row 25 and the line break behind it scrolls the 25 rows up one, as on
// the PC: the message ends on row 24, the two lines on rows 19 and 20.
TEST_F(RejectedExpression, UnmatchedParenthesisShowsTheMessageOnRow25AndBreaksTheLine) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%+b%)<enter>");
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.Row(24) == "  Error in Expression !"; }))
      << session_.Dump();
  ASSERT_TRUE(session_.WaitForQuiet(milliseconds(150)));
  EXPECT_EQ(session_.Row(19), " Infix Notion = A% + B% ) :") << session_.Dump();
  EXPECT_EQ(session_.Row(20), " Reverse Polish Notion = A% B% +");
  ExpectRowsEmpty(session_, {21, 22, 23, 25});
  EXPECT_EQ(session_.GetCursor().row, 25);
  EXPECT_EQ(session_.GetCursor().column, 1);
  EXPECT_TRUE(session_.WaitUntil([&] {
    return output_.Contents().starts_with("\r\n\r\nError in Expression\r\n");
  })) << Escaped(output_.Contents());
}

TEST_F(RejectedExpression, TheMessageIsGoneAtTheNextPrompt) {
  ASSERT_TRUE(WaitForEditor(session_)) << session_.Dump();
  session_.Type("a%+b%)<enter>");
  ASSERT_TRUE(session_.WaitUntil([&] { return session_.Row(24) == "  Error in Expression !"; }))
      << session_.Dump();
  ASSERT_TRUE(session_.WaitForQuiet(milliseconds(150)));
  session_.Type("<end>");
  ASSERT_TRUE(WaitForField(session_, "a%+b%)", kFieldColumn)) << session_.Dump();
  EXPECT_EQ(session_.Row(24), "");
  EXPECT_EQ(session_.Row(25), "");
}

// Standard output on the same terminal as the screen: the text is printed from the row below
// the reverse Polish line downwards, and the screen scrolls up four rows to make room for it.
TEST(StandardOutputOnTheTerminal, TextIsPrintedBelowTheLinesAndScrollsTheScreen) {
  PtySession session;
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%*3%<enter>");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(24) == "! ADD   AX, BX"; }))
      << session.Dump();
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));

  const std::string_view expected[PtySession::kRows] = {
      "          ╔══════════════════════════════════════════════════════════╗",
      "          ║                      Enter Expression                    ║",
      "          ║                                                          ║",
      "          ║   a%+b%*3%                                               ║",
      "          ║                                                          ║",
      "          ╚══════════════════════════════════════════════════════════╝",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      " Infix Notion = A% + B% * 3% :",
      " Reverse Polish Notion = A% B% 3% * +",
      "",
      "",
      "! MOV   AX, B%",
      "! IMUL  AX, 3%",
      "! MOV   BX, AX",
      "! MOV   AX, A%",
      "! ADD   AX, BX",
      "",
  };
  for (int row = 1; row <= PtySession::kRows; ++row) {
    EXPECT_EQ(session.Row(row), expected[row - 1]) << "row " << row << "\n" << session.Dump();
  }
  EXPECT_EQ(session.GetCursor().row, 25) << "the cursor stays where the text left it";
  EXPECT_EQ(session.GetCursor().column, 1);
}

// Standard output into a pipe whose reader writes on the same terminal (`exprasm | cat`):
// the reader's lines scroll the terminal behind the program's back, and leave pieces on
// rows the program draws on. The next prompt erases them: the screen is a fresh prompt's.
TEST(AnotherProgramOnTheTerminal, IsGoneAtTheNextPrompt) {
  TempFile fifo("stdout-fifo");
  ASSERT_EQ(::mkfifo(fifo.Path().c_str(), 0600), 0);
  const int reader = ::open(fifo.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  SessionOptions options;
  options.standardOutput = fifo.Path();
  PtySession session(options);
  ASSERT_TRUE(WaitForEditor(session)) << session.Dump();
  session.Type("a%+b%<enter>");
  ASSERT_TRUE(WaitForResult(session, " Infix Notion = A% + B% :")) << session.Dump();

  // The part of cat: what comes out of the pipe goes onto the terminal.
  const std::string generated = "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, B%\r\n";
  std::string piped;
  ASSERT_TRUE(session.WaitUntil([&] {
    char buffer[256];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) piped.append(buffer, static_cast<std::size_t>(n));
    return piped == generated;
  })) << Escaped(piped);
  ::close(reader);
  session.WriteAsAnotherProgram(piped + "stray text");
  ASSERT_TRUE(session.WaitUntil([&] { return session.Row(25) == "stray text"; })) << session.Dump();
  ASSERT_NE(session.Row(20), " Infix Notion = A% + B% :") << "the lines scrolled the terminal";

  session.Type("<end>");
  ASSERT_TRUE(WaitForField(session, "a%+b%", kFieldColumn)) << session.Dump();
  ASSERT_TRUE(session.WaitForQuiet(milliseconds(150)));
  for (const ExpectedRow& box : kInputBox) {
    if (box.row != kFieldRow) {
      EXPECT_EQ(session.Row(box.row), box.text) << "row " << box.row << "\n" << session.Dump();
    }
    EXPECT_EQ(ColorPicture(session, box.row, box.colors), box.colors) << "row " << box.row;
  }
  ExpectRowsEmpty(session, {1, 2, 3, 4, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
}

}  // namespace
}  // namespace exprasm::e2e
