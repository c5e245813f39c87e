// The clipboard export as a terminal sees it: one OSC 52 sequence per expression, whose base64
// payload is the generated text in UTF-8, while the file gets the code page 437 bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input_box_screen.hpp"
#include "pty_session.hpp"
#include "redirected_session.hpp"

namespace exprasm::e2e {
namespace {

constexpr std::string_view kOsc52Start = "\x1b]52;c;";

std::optional<std::string> DecodeBase64(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      if (i + 2 < text.size() || (i + 1 < text.size() && text[i + 1] != '=')) return std::nullopt;
      break;
    }
    const std::size_t value = kAlphabet.find(text[i]);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// The payloads of all OSC 52 sequences in the output, in order; a payload that does not decode
// is kept as "<bad base64: ...>" so that it shows in the failure.
std::vector<std::string> ClipboardPayloads(std::string_view raw) {
  std::vector<std::string> payloads;
  for (std::size_t at = raw.find(kOsc52Start); at != std::string_view::npos;
       at = raw.find(kOsc52Start, at + 1)) {
    const std::size_t begin = at + kOsc52Start.size();
    const std::size_t end = raw.find('\a', begin);
    if (end == std::string_view::npos) break;
    const std::string_view encoded = raw.substr(begin, end - begin);
    payloads.push_back(
        DecodeBase64(encoded).value_or("<bad base64: " + std::string(encoded) + ">"));
  }
  return payloads;
}

// The clipboard holds the generated text without the final CR LF of standard output. Its line
// breaks may reach the terminal as CR LF or as LF alone.
std::string WithLineFeeds(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}

class ClipboardExport : public RedirectedSession {
 protected:
  // Compiles `keys` and gives the clipboard payloads sent up to the wait for a key.
  std::vector<std::string> PayloadsAfter(std::string_view keys, std::string_view infix) {
    EXPECT_TRUE(WaitForEditor(session_)) << session_.Dump();
    session_.Type(keys);
    EXPECT_TRUE(WaitForResult(session_, infix)) << session_.Dump();
    return ClipboardPayloads(session_.RawOutput());
  }

  static void ExpectText(const std::vector<std::string>& payloads, const std::string& text) {
    ASSERT_EQ(payloads.size(), 1u) << "one export per expression";
    EXPECT_TRUE(payloads[0] == text || payloads[0] == WithLineFeeds(text))
        << "clipboard: " << Escaped(payloads[0]) << "\nexpected:  " << Escaped(text);
  }
};

TEST_F(ClipboardExport, HoldsTheGeneratedText) {
  const auto payloads = PayloadsAfter("a%+b%*3%<enter>", " Infix Notion = A% + B% * 3% :");
  ExpectText(payloads,
             "\r\n\r\n! MOV   AX, B%\r\n! IMUL  AX, 3%\r\n! MOV   BX, AX\r\n! MOV   AX, A%\r\n"
             "! ADD   AX, BX");
}

// The file gets the exact byte 142 of the capital; the clipboard, for people, gets its glyph.
TEST_F(ClipboardExport, IsUtf8WhileTheFileKeepsCodePage437) {
  const auto payloads = PayloadsAfter("a%+x\u00e4%<enter>", " Infix Notion = A% + X\u00c4% :");
  ExpectText(payloads, "\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, X\u00c4%");
  EXPECT_TRUE(WaitForOutput("\r\n\r\n! MOV   AX, A%\r\n! ADD   AX, X\x8E%\r\n"))
      << Escaped(output_.Contents());
}

TEST_F(ClipboardExport, NoLineGivesTheLineBreakAlone) {
  const auto payloads = PayloadsAfter("<enter>", " Infix Notion = :");
  ExpectText(payloads, "\r\n");
}

TEST_F(ClipboardExport, EachExpressionIsExportedAgain) {
  const auto first = PayloadsAfter("a%-b%<enter>", " Infix Notion = A% - B% :");
  ExpectText(first, "\r\n\r\n! MOV   AX, A%\r\n! SUB   AX, B%");
  session_.Type("<end>");
  ASSERT_TRUE(WaitForField(session_, "a%-b%", kFieldColumn)) << session_.Dump();
  session_.Type("<end> or c%<enter>");
  ASSERT_TRUE(WaitForResult(session_, " Infix Notion = A% - B% OR C% :")) << session_.Dump();
  const auto payloads = ClipboardPayloads(session_.RawOutput());
  ASSERT_EQ(payloads.size(), 2u);
  const std::string second = "\r\n\r\n! MOV   AX, A%\r\n! SUB   AX, B%\r\n! OR    AX, C%";
  EXPECT_TRUE(payloads[1] == second || payloads[1] == WithLineFeeds(second))
      << Escaped(payloads[1]);
}

}  // namespace
}  // namespace exprasm::e2e
