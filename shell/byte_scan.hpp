// Tests over the bytes of a text that batch mode makes on its lines and chunks. Those made
// on every line and chunk take eight or sixteen bytes at a time: the compiler left the
// loops of a test per byte scalar.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/byte_vector.hpp"

namespace exprasm {

// Whether every byte is printable ASCII, 0x20..0x7E. In a word of eight bytes, a byte
// below 0x20 borrows into its top bit when 0x20 is taken from it, and one above 0x7E
// carries into it when 1 is added. A borrow or carry only leaves a byte that is outside
// the range itself, so that it cannot make the answer wrong. Callgrind over 20 000
// generated batch lines counts 250 instructions a line for a test per byte, 64 for this.
inline bool IsPrintableAscii(std::string_view text) {
  using namespace byte_vector;
  const auto outside = [](std::uint64_t word) {
    return ((word | (word - 0x20 * kOnes) | (word + kOnes)) & kTops) != 0;
  };
  const char* data = text.data();
  const std::size_t size = text.size();
#if EXPRASM_BYTE_VECTORS
  // Sixteen bytes at once where the machine has vector instructions: callgrind counts 17
  // instructions a line for both tests of a line against 53.
  if (size >= 16) {
    std::uint32_t outsideBits = 0;
    for (std::size_t at = 0; at + 16 <= size; at += 16)
      outsideBits |= ~TopBits(InRange(Load16(data + at), 0x20, 0x7E));
    outsideBits |= ~TopBits(InRange(Load16(data + size - 16), 0x20, 0x7E));
    return (outsideBits & 0xFFFFu) == 0;
  }
#endif
  if (size < 8) {
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<unsigned char>(static_cast<unsigned char>(data[i]) - 0x20) >= 0x5F) {
        return false;
      }
    }
    return true;
  }
  bool any = false;
  for (std::size_t at = 0; at + 8 <= size; at += 8)
    any |= outside(Load8(data + at));
  // The last eight bytes, which overlap bytes already tested.
  any |= outside(Load8(data + size - 8));
  return !any;
}

// Whether no byte is 0x80 or above. Asked only of a line that is not printable ASCII.
inline bool IsAscii(std::string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The number of LF bytes. In a word of eight bytes, x = word ^ LF is 0 exactly in the LF
// bytes; (x & 0x7F) + 0x7F sets the top bit of every byte whose low seven bits are not all
// 0, and no byte carries into the next. Callgrind over 20 000 generated batch lines
// counts 103 instructions a line for the cutting of the chunks with std::count, 65 with this.
inline std::size_t CountLineFeeds(std::string_view text) {
  using namespace byte_vector;
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t count = 0;
  std::size_t at = 0;
  constexpr std::uint64_t kPairs = 0x00FF00FF00FF00FFu;
  while (at + 8 <= size) {
    // Each byte of the sums counts the LF bytes at its place, up to 255 words; then the
    // bytes are added up in pairs, and the four pairs in the top sixteen bits.
    std::uint64_t sums = 0;
    for (int words = 0; words < 255 && at + 8 <= size; ++words, at += 8) {
      const std::uint64_t x = Load8(data + at) ^ (0x0A * kOnes);
      sums += (~(((x & kLows) + kLows) | x) & kTops) >> 7;
    }
    const std::uint64_t pairs = (sums & kPairs) + ((sums >> 8) & kPairs);
    count += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
  }
  for (; at < size; ++at)
    count += data[at] == '\n' ? 1 : 0;
  return count;
}

}  // namespace exprasm
