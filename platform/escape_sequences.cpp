// The control sequences that take numbers or text, built as the table in the header gives
// them.
#include "platform/escape_sequences.hpp"

namespace exprasm {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kOscClipboard = "\x1b]52;c;";
constexpr char kBel = '\x07';

// CSI, two numbers separated by ";", and the final byte.
void AppendCsiPair(int first, int second, char final, std::string& out) {
  out += kCsi;
  out += std::to_string(first);
  out += ';';
  out += std::to_string(second);
  out += final;
}

}  // namespace

void AppendCursorPosition(int row, int column, std::string& out) {
  AppendCsiPair(row, column, 'H', out);
}

void AppendColors(int foregroundSgr, int backgroundSgr, std::string& out) {
  AppendCsiPair(foregroundSgr, backgroundSgr, 'm', out);
}

void AppendClipboardText(std::string_view base64, std::string& out) {
  out += kOscClipboard;
  out += base64;
  out += kBel;
}

}  // namespace exprasm
