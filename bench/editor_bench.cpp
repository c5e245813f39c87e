// One keystroke of the line editor: the key handled and the field redrawn, on the memory
// console and on the terminal console (its escape sequences and glyphs, written nowhere).
// Each edit takes a cycle of typing, cursor keys and deletions, then Enter.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/terminal_console.hpp"
#include "shell/line_editor.hpp"
#include "tests/support/memory_platform.hpp"

namespace exprasm::bench {
namespace {

constexpr int kKeysPerEdit = 900;

// Characters, Left, Right, End, Backspace: the line's length stays the same over a cycle.
const std::array<std::string, 9> kCycle = {
    "a",  "b",  std::string{'\0', 75}, "c", "\b", std::string{'\0', 77}, std::string{'\0', 79},
    "\b", "\b",
};

class CyclingKeyboard : public Keyboard {
 public:
  bool PollKey(std::string&) override { return false; }
  void DiscardPending() override {}
  KeyWait ReadKey(std::string& keyText) override {
    if (count_ == kKeysPerEdit) {
      count_ = 0;
      keyText.assign(1, '\r');
      return KeyWait::kKey;
    }
    keyText = kCycle[static_cast<std::size_t>(count_) % kCycle.size()];
    ++count_;
    return KeyWait::kKey;
  }

 private:
  int count_ = 0;
};

void EditOn(benchmark::State& state, Console& screen) {
  CyclingKeyboard keys;
  MemoryOutput output;
  MemoryClipboard clipboard;
  ShellDevices devices{screen, keys, output, clipboard};
  ShellState shell;
  // Longer than the 53-character field, so that the window scrolls as in real editing.
  const std::string offered = "first_long_variable_name% + second_long_variable_name% * 3%";
  while (state.KeepRunning()) {
    std::string edited =
        EditLine(shell, devices, offered, EditField{" ", "", ' ', 8, 14, 53, 7, 0});
    benchmark::DoNotOptimize(edited.data());
  }
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kKeysPerEdit + 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EditorKeystrokeMemoryConsole(benchmark::State& state) {
  MemoryConsole screen(80, 25);
  EditOn(state, screen);
}
BENCHMARK(BM_EditorKeystrokeMemoryConsole);

void BM_EditorKeystrokeTerminalConsole(benchmark::State& state) {
  std::size_t written = 0;
  TerminalConsole screen(GlyphEncoding::kUtf8, ScreenSize{80, 25},
                         [&written](std::string_view bytes) { written += bytes.size(); });
  EditOn(state, screen);
  state.counters["bytes_per_key"] =
      benchmark::Counter(static_cast<double>(written) /
                         (static_cast<double>(state.iterations()) * (kKeysPerEdit + 1)));
}
BENCHMARK(BM_EditorKeystrokeTerminalConsole);

}  // namespace
}  // namespace exprasm::bench
