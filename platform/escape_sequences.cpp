// The control sequences that take numbers or text, built as the table in the header gives
// them.
#include "platform/escape_sequences.hpp"

namespace exprasm {
namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kOscClipboard = "\x1b]52;c;";
constexpr char kBel = '\x07';

}  // namespace

void AppendCursorPosition(int row, int column, std::string& out) {
  out += kCsi;
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

void AppendColors(int foregroundSgr, int backgroundSgr, std::string& out) {
  out += kCsi;
  out += std::to_string(foregroundSgr);
  out += ';';
  out += std::to_string(backgroundSgr);
  out += 'm';
}

void AppendClipboardText(std::string_view base64, std::string& out) {
  out += kOscClipboard;
  out += base64;
  out += kBel;
}

}  // namespace exprasm
