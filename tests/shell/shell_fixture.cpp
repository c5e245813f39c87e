// The key vocabulary, the watched keyboard and the picture conversion of the shell's tests.
#include "shell_fixture.hpp"

#include <map>
#include <stdexcept>

namespace exprasm::testing {
namespace {

// PC scan codes of the named extended keys.
const std::map<std::string, std::string, std::less<>> kNamedKeys = {
    {"enter", "\r"},
    {"esc", "\x1b"},
    {"bs", "\b"},
    {"tab", "\t"},
    {"c-a", "\x01"},
    {"c-j", "\n"},
    {"lt", "<"},
    {"left", Extended(75)},
    {"right", Extended(77)},
    {"up", Extended(72)},
    {"down", Extended(80)},
    {"home", Extended(71)},
    {"end", Extended(79)},
    {"ins", Extended(82)},
    {"del", Extended(83)},
    {"pgup", Extended(73)},
    {"pgdn", Extended(81)},
    {"f1", Extended(59)},
    {"f10", Extended(68)},
    {"c-f10", Extended(103)},
    {"a-f10", Extended(113)},
    {"a-q", Extended(16)},
};

}  // namespace

// The view is taken before the key is fetched, so it holds what the user sees while waiting and
// not the effect of the key. Views[n] therefore belongs to the wait that the call number n + 1
// serves.
KeyWait WatchedKeyboard::ReadKey(std::string& keyText) {
  WaitView view;
  // On a screen narrower than 67 columns this is shorter than 54 characters, because Columns stops
  // at the end of the row.
  view.FieldRow = Columns(screen_, 8, 14, 67);
  view.CursorRow = screen_.CursorRow();
  view.CursorColumn = screen_.CursorColumn();
  view.CursorVisible = screen_.CursorVisible();
  view.ShapeStart = screen_.CursorStartLine();
  view.ShapeEnd = screen_.CursorEndLine();
  view.Flushes = screen_.FlushCount();
  for (int row = 1; row <= screen_.ScreenHeight(); ++row)
    view.Rows.push_back(screen_.RowText(row));
  Views.push_back(view);
  return MemoryKeyboard::ReadKey(keyText);
}

std::string Extended(int scanCode) {
  // The braces build the string from two characters. Made from a C string it would end at the
  // leading NUL and come out empty. Extended(113) gives NUL and 'q'.
  return std::string{'\0', static_cast<char>(scanCode)};
}

// Splits a script into one string per key: "ab<left>" gives "a", "b" and the two bytes of
// Extended(75). A character outside angle brackets is one key per byte, so a literal '<' has to be
// written as <lt>. An unclosed or unknown name throws, so a typing error in a script cannot pass
// as a run of ordinary keys.
std::vector<std::string> Keys(std::string_view script) {
  std::vector<std::string> keys;
  while (!script.empty()) {
    if (script.front() == '<') {
      const std::size_t close = script.find('>');
      if (close == std::string_view::npos)
        throw std::invalid_argument("unclosed key in script: " + std::string(script));
      const auto named = kNamedKeys.find(script.substr(1, close - 1));
      if (named == kNamedKeys.end())
        throw std::invalid_argument("unknown key in script: " + std::string(script));
      keys.push_back(named->second);
      script.remove_prefix(close + 1);
    } else {
      keys.emplace_back(1, script.front());
      script.remove_prefix(1);
    }
  }
  return keys;
}

std::string FromPicture(std::string_view picture) {
  static const std::map<std::string, char, std::less<>> kGlyphs = {
      {"╔", '\xC9'}, {"═", '\xCD'}, {"╗", '\xBB'}, {"║", '\xBA'}, {"╚", '\xC8'}, {"╝", '\xBC'},
  };
  std::string bytes;
  while (!picture.empty()) {
    const auto lead = static_cast<unsigned char>(picture.front());
    // The cast matters where char is signed: the bytes of a box-drawing character would be
    // negative there, pass this test and be copied as they are.
    if (lead < 0x80) {
      bytes.push_back(picture.front());
      picture.remove_prefix(1);
      continue;
    }
    // The box-drawing characters are all three bytes long in UTF-8.
    const auto glyph = kGlyphs.find(picture.substr(0, 3));
    if (glyph == kGlyphs.end()) throw std::invalid_argument("no such glyph in the picture");
    bytes.push_back(glyph->second);
    picture.remove_prefix(3);
  }
  return bytes;
}

// Pads to the 80 columns of a default screen row, and cuts a longer text to 80.
std::string Row(std::string_view text) {
  std::string row(text);
  row.resize(80, ' ');
  return row;
}

void KeyDuringWriteOutput::Write(std::string_view bytes) {
  // The key is queued during the write, while the expression is still being processed, so it is
  // waiting when the next prompt opens.
  keys_.TypeAhead("z");
  MemoryOutput::Write(bytes);
}

std::string Columns(const MemoryConsole& screen, int row, int first, int last) {
  // Both columns are inclusive and count from 1: 14 to 67 becomes offset 13 and length 54.
  return screen.RowText(row).substr(static_cast<std::size_t>(first - 1),
                                    static_cast<std::size_t>(last - first + 1));
}

void ShellTest::ScriptKeys(std::string_view script) {
  // Keys are scripted singly, so each one is served by its own wait and leaves its own view,
  // unlike a paste, which arrives in one.
  for (std::string& key : Keys(script))
    keys.Script(std::move(key));
}

}  // namespace exprasm::testing
