// Fuzzes the key decoder with any bytes and escape-wait timeouts. Every byte must be used
// up (after a final timeout nothing is pending) and every key must be a PC key: one byte
// 1..255, or NUL and a scan code that the PC keyboard has.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.hpp"

namespace {

// The input's control bytes: a timeout, and a prefix that feeds the next byte as it is
// (so that every byte value, these two included, can be fed).
constexpr std::uint8_t kTimeoutByte = 0xFE;
constexpr std::uint8_t kLiteralByte = 0xFD;

// The PC scan codes of extended keys: cursor and editing keys alone and with Ctrl and Alt,
// the function keys with Shift, Ctrl and Alt, Alt with the keys of each row, Alt with
// Enter, Backspace and Tab, Shift+Tab and Ctrl+@.
constexpr std::array<std::uint8_t, 2> kScanCodeRanges[] = {
    {3, 3},     {14, 28},   {30, 53},   {59, 68},   {71, 73},   {75, 77},
    {79, 83},   {84, 113},  {115, 119}, {120, 141}, {143, 143}, {145, 147},
    {151, 153}, {155, 155}, {157, 157}, {159, 163}, {165, 165},
};

bool IsScanCode(std::uint8_t code) {
  for (const auto& range : kScanCodeRanges) {
    if (code >= range[0] && code <= range[1]) return true;
  }
  return false;
}

void CheckKeys(std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    const bool ordinary = key.size() == 1 && key[0] != '\0';
    const bool extended =
        key.size() == 2 && key[0] == '\0' && IsScanCode(static_cast<std::uint8_t>(key[1]));
    if (!ordinary && !extended) std::abort();
  }
  keys.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exprasm::KeyDecoder decoder;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kTimeoutByte) {
      // The caller times out only while a sequence is pending; a stray one must be harmless.
      decoder.Timeout(keys);
      if (decoder.Pending()) std::abort();
    } else if (data[i] == kLiteralByte && i + 1 < size) {
      decoder.Feed(data[++i], keys);
    } else {
      decoder.Feed(data[i], keys);
    }
    CheckKeys(keys);
  }
  decoder.Timeout(keys);
  CheckKeys(keys);
  if (decoder.Pending()) std::abort();
  return 0;
}
