// The in-memory keyboard, standard output and clipboard service.
#include "tests/support/memory_platform.hpp"

#include "platform/runtime_failure.hpp"

namespace exprasm {

bool MemoryKeyboard::PollKey(std::string& keyText) {
  if (pending_.empty()) return false;
  keyText = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

KeyWait MemoryKeyboard::ReadKey(std::string& keyText) {
  while (!PollKey(keyText)) {
    if (script_.empty()) throw KeyScriptExhausted();
    Arrival arrival = std::move(script_.front());
    script_.pop_front();
    if (arrival.Resize) {
      arrival.Resize();
      return KeyWait::kResized;
    }
    pending_.insert(pending_.end(), arrival.Keys.begin(), arrival.Keys.end());
  }
  return KeyWait::kKey;
}

void MemoryOutput::Write(std::string_view bytes) {
  if (FailCode != 0) throw RuntimeFailure(FailCode);
  Bytes.append(bytes);
}

// Nothing is buffered, so there is nothing to push out and nothing that can fail here.
void MemoryOutput::Flush() {}

int MemoryClipboard::SetData(int format, std::string_view data, std::uint32_t size) {
  Format = format;
  Data = std::string(data);
  Size = size;
  return Record(0x1703);
}

int MemoryClipboard::Record(int function) {
  Calls.push_back(function);
  return static_cast<int>(Calls.size()) == FailCallNumber ? 0 : 1;
}

}  // namespace exprasm
