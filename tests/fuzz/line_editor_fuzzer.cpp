// Fuzzes the line editor on the in-memory platform with any key sequence, field and offered
// text. At every wait for a key the cursor must stand in the field: on its row, from the
// column right of the left mark to the one just right of the window. A cursor position
// outside 1 .. length + 1 would make the edits of the text throw out_of_range, which ends
// the run as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/line_editor.hpp"
#include "tests/support/memory_platform.hpp"

namespace {

using exprasm::MemoryConsole;

constexpr int kScreenWidth = 132;
constexpr int kScreenHeight = 25;

// Hands out the keys of the input and checks the cursor whenever the editor waits. A
// NUL byte and the next byte are an extended key; every other byte is an ordinary key.
// When the input is used up, Enter ends the edit.
class FuzzKeyboard : public exprasm::Keyboard {
 public:
  FuzzKeyboard(const MemoryConsole& screen, const std::uint8_t* data, std::size_t size, int row,
               int column, int width)
      : screen_(screen), data_(data), size_(size), row_(row), column_(column), width_(width) {}

  bool PollKey(std::string&) override { return false; }
  void DiscardPending() override {}

  exprasm::KeyWait ReadKey(std::string& keyText) override {
    if (screen_.CursorRow() != row_) std::abort();
    if (screen_.CursorColumn() < column_ + 1 || screen_.CursorColumn() > column_ + 1 + width_) {
      std::abort();
    }
    if (!screen_.CursorVisible()) std::abort();
    if (next_ >= size_) {
      keyText = "\r";
      return exprasm::KeyWait::kKey;
    }
    const std::uint8_t byte = data_[next_++];
    if (byte == 0 && next_ < size_) {
      keyText = std::string{'\0', static_cast<char>(data_[next_++])};
    } else {
      keyText = std::string(1, static_cast<char>(byte));
    }
    return exprasm::KeyWait::kKey;
  }

 private:
  const MemoryConsole& screen_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  int row_, column_, width_;
};

}  // namespace

// The first four bytes choose the field (row, column, width) and the length of the
// offered text, which follows; the rest are keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const int width = 1 + data[2] % 100;
  const int row = 1 + data[0] % kScreenHeight;
  // The left mark, the window and the column right of it stay on the screen.
  const int column = 1 + data[1] % (kScreenWidth - width - 1);
  std::size_t offered = data[3] % 128;
  data += 4;
  size -= 4;
  if (offered > size) offered = size;
  const std::string text(reinterpret_cast<const char*>(data), offered);
  data += offered;
  size -= offered;

  MemoryConsole screen(kScreenWidth, kScreenHeight);
  FuzzKeyboard keys(screen, data, size, row, column, width);
  exprasm::MemoryOutput output;
  exprasm::MemoryClipboard clipboard;
  exprasm::ShellDevices devices{screen, keys, output, clipboard};
  exprasm::ShellState state;
  const std::string edited = exprasm::EditLine(
      state, devices, text, exprasm::EditField{" ", "", ' ', row, column, width, 7, 0});
  // Only Enter, Ctrl+F10, Alt+F10 and Esc end the edit; Esc gives the empty text.
  const int key = state.LastKey;
  if (key != 13 && key != 27 && key != -103 && key != -113) std::abort();
  if (key == 27 && !edited.empty()) std::abort();
  return 0;
}
