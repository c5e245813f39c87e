// Batch mode's screen lines are the shared rendering's, and the rendering gives every entry
// of both lists followed by one blank, for short lines and for a long one.
#include "shell/screen_lines.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/line_generator.hpp"
#include "shell/batch/batch_mode.hpp"
#include "tests/support/list_text.hpp"

namespace exprasm::testing {
namespace {

// Takes every piece on its own, as the console does.
struct PieceSink {
  std::string Text;
  void Print(std::string_view text) { Text += text; }
  void PrintList(const TextList& list) {
    for (const TextPiece piece : list.Pieces())
      Text.append(list.TextOf(piece)).append(" ");
  }
  void NewLine() { Text += '\n'; }
};

// The infix line and the reverse Polish line with its messages, as the screen shows them.
std::string ScreenLines(const std::string& line) {
  CompilerState compiler;
  CompileExpression(line, compiler);
  PieceSink sink;
  RenderInfixLine(compiler, sink);
  sink.NewLine();
  if (!RenderReversePolishLine(compiler, sink)) sink.NewLine();
  // The same from the entries themselves.
  std::string entries = " Infix Notion = " + EachFollowedByBlank(compiler.Tokens) +
                        "\n Reverse Polish Notion = " + EachFollowedByBlank(compiler.RpnItems);
  for (const Message message : compiler.ScreenMessages)
    entries.append(MessageText(message)).append("\n");
  if (compiler.ScreenMessages.empty()) entries += '\n';
  EXPECT_EQ(sink.Text, entries);
  return sink.Text;
}

TEST(BatchScreenLines, AreTheRenderingOfEveryPiece) {
  // Lines whose lists hold the longest operator texts, the unary minus that the
  // conversion makes two bytes long from one, long names, and nothing at all.
  std::vector<std::string> lines = {
      "",
      ":",
      "- - - - a%",
      "arctan(x&) - exp10(y&) + log10(z&) * abs(-w&)",
      "a_very_long_name_of_forty_bytes_or_so_ok% + b%",
      "99 + 99% - ((((",
      "a%+b%)",
      "x& >= 10 and not y& <> z& == q&",
      "a%:b%:c%",
      "sin cos tan sqr exp2 log log2 abs not -",
      // Lines of 15, 16 and 17 bytes with ":", operands of 7, 8 and 9 bytes, and operands
      // that end the line, where a copy of eight bytes would pass the line's end.
      "abcdefg% + b%",
      "abcdefg% + bc%",
      "abcdefg% + bcd%",
      "a% + abcdefgh%",
      "a% + abcdefghi%",
      "x + abcdefg",
      "1 + 2 + 3 + 4 + 5 + q",
      "q + abcdefghijklmnopq",
      "abcdefghijklmnop",
      "(a% + b%) * (c% - 1234567)",
  };
  // Lines too long for the joined texts, one with a type mismatch behind its items.
  std::string chain = "a%";
  while (chain.size() < 70000)
    chain += " + -b%";
  lines.push_back(chain);
  lines.push_back(chain + " + c?");
  // Names of every length from 1 to 20 at every place of lines of many lengths.
  const char* const kJoins[] = {" + ", "*", " and ", "<>", " - -", ",", "("};
  for (int size = 1; size <= 20; ++size) {
    for (int count = 1; count <= 6; ++count) {
      std::string built;
      for (int k = 0; k < count; ++k) {
        if (k > 0) built += kJoins[(size + k) % std::size(kJoins)];
        built += std::string(static_cast<std::size_t>((size + k) % 20 + 1), 'a' + k);
        built += "%!#&"[k % 4];
      }
      lines.push_back(built);
    }
  }
  bench::LineGenerator generator(3);
  std::string line;
  for (int i = 0; i < 300; ++i) {
    generator.Next(line);
    lines.push_back(line);
  }
  for (const std::string& input : lines) {
    SCOPED_TRACE(input);
    std::string output, errors;
    CompileBatchText(input + "\n", 1, 4096, 4096, output, errors);
    const std::string expected = ScreenLines(input);
    EXPECT_EQ(errors.substr(0, expected.size()), expected);
  }
}

}  // namespace
}  // namespace exprasm::testing
