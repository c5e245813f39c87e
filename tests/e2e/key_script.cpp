// The key names of the scenarios and what an xterm (normal cursor mode, Backspace as DEL,
// Alt as an Esc prefix) sends for each.
#include "key_script.hpp"

#include <stdexcept>

namespace exprasm::e2e {
namespace {

struct NamedKey {
  std::string_view name;
  std::string_view bytes;
};

// xterm's sequences; Ctrl, Alt and Shift on a function key are the modifier parameters
// 5, 3 and 2 of its CSI form.
constexpr NamedKey kNamedKeys[] = {
    {"lt", "<"},         {"enter", "\r"},         {"esc", "\x1b"},         {"bs", "\x7f"},
    {"tab", "\t"},       {"left", "\x1b[D"},      {"right", "\x1b[C"},     {"up", "\x1b[A"},
    {"down", "\x1b[B"},  {"home", "\x1b[H"},      {"end", "\x1b[F"},       {"ins", "\x1b[2~"},
    {"del", "\x1b[3~"},  {"pgup", "\x1b[5~"},     {"pgdn", "\x1b[6~"},     {"f1", "\x1bOP"},
    {"f2", "\x1bOQ"},    {"f3", "\x1bOR"},        {"f4", "\x1bOS"},        {"f5", "\x1b[15~"},
    {"f6", "\x1b[17~"},  {"f7", "\x1b[18~"},      {"f8", "\x1b[19~"},      {"f9", "\x1b[20~"},
    {"f10", "\x1b[21~"}, {"s-f10", "\x1b[21;2~"}, {"a-f10", "\x1b[21;3~"}, {"c-f10", "\x1b[21;5~"},
};

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// "c-x" is Ctrl with a letter (codes 1 to 26), "a-x" Alt with a letter or digit (Esc first).
std::string BytesOfName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return std::string(key.bytes);
  }
  if (name.size() == 3 && name[1] == '-') {
    const char c = name[2];
    if (name[0] == 'c' && c >= 'a' && c <= 'z')
      return std::string(1, static_cast<char>(c - 'a' + 1));
    if (name[0] == 'a' && IsLetterOrDigit(c)) return std::string("\x1b") + c;
  }
  throw std::invalid_argument("unknown key <" + std::string(name) + ">");
}

}  // namespace

std::vector<std::string> EncodeKeys(std::string_view script) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < script.size();) {
    if (script[i] != '<') {
      pieces.back() += script[i++];
      continue;
    }
    const std::size_t close = script.find('>', i);
    if (close == std::string_view::npos) {
      throw std::invalid_argument("unclosed key name in \"" + std::string(script) + "\"");
    }
    const std::string bytes = BytesOfName(script.substr(i + 1, close - i - 1));
    pieces.back() += bytes;
    if (bytes == "\x1b") pieces.emplace_back();
    i = close + 1;
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace exprasm::e2e
