// A growing text whose room is not written before the text is: OutputText, which the
// conversion and the generator append their lines to, and batch mode's text for standard
// error. A std::string fills such room with zeros first, a library call for every line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace exprasm {

namespace text_buffer_detail {

// The first and the last sizeof(Word) bytes of the n at `from`, which overlap when n is
// less than twice that: every byte for n from sizeof(Word) to twice that.
template <typename Word>
inline void CopyBothEnds(char* to, const char* from, std::size_t n) {
  Word head, tail;
  std::memcpy(&head, from, sizeof(Word));
  std::memcpy(&tail, from + n - sizeof(Word), sizeof(Word));
  std::memcpy(to, &head, sizeof(Word));
  std::memcpy(to + n - sizeof(Word), &tail, sizeof(Word));
}

}  // namespace text_buffer_detail

// Copies the bytes of a piece by its length and gives the end of the copy. A speed trick
// for pieces of a few bytes, two loads of one width and no library call: 6 884 against
// 7 511 instructions a line with a library call a piece (callgrind, 20 000 generated lines).
inline char* CopyPiece(char* to, std::string_view piece) {
  using text_buffer_detail::CopyBothEnds;
  const char* from = piece.data();
  const std::size_t n = piece.size();
  if (n > 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    CopyBothEnds<std::uint64_t>(to, from, n);
  } else if (n >= 4) {
    CopyBothEnds<std::uint32_t>(to, from, n);
  } else if (n >= 2) {
    CopyBothEnds<std::uint16_t>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  }
  return to + n;
}

class TextBuffer {
 public:
  TextBuffer() = default;
  TextBuffer(std::string_view text) { append(text); }  // NOLINT(google-explicit-constructor)
  TextBuffer(const TextBuffer& other) : TextBuffer(other.View()) {}
  TextBuffer& operator=(const TextBuffer& other) {
    if (this != &other) {
      clear();
      append(other.View());
    }
    return *this;
  }
  TextBuffer& operator=(std::string_view text) {
    clear();
    append(text);
    return *this;
  }
  TextBuffer(TextBuffer&&) noexcept = default;
  TextBuffer& operator=(TextBuffer&&) noexcept = default;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  const char* data() const { return data_.get(); }
  std::string_view View() const { return {data_.get(), size_}; }
  operator std::string_view() const { return View(); }  // NOLINT(google-explicit-constructor)
  friend bool operator==(const TextBuffer& text, std::string_view other) {
    return text.View() == other;
  }

  // The text becomes empty; its storage is kept.
  void clear() { size_ = 0; }
  void reserve(std::size_t bytes) {
    if (bytes > capacity_) Reallocate(bytes);
  }
  void append(std::string_view text) { Commit(CopyPiece(Room(text.size()), text) - End()); }
  TextBuffer& operator+=(std::string_view text) {
    append(text);
    return *this;
  }
  void push_back(char c) {
    *Room(1) = c;
    ++size_;
  }

  // At least `bytes` bytes of room behind the text, as they happen to be; Commit then
  // makes the first `used` of them (no more than were asked for) part of the text.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Reallocate(std::max(size_ + bytes, 2 * capacity_));
    return End();
  }
  void Commit(std::size_t used) { size_ += used; }
  // The text keeps its first `bytes` bytes (no more than it has).
  void Truncate(std::size_t bytes) { size_ = std::min(size_, bytes); }
  // The storage becomes as large as the text.
  void ShrinkToFit() {
    if (capacity_ != size_) Reallocate(size_);
  }

 private:
  char* End() { return data_.get() + size_; }
  void Reallocate(std::size_t bytes) {
    std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(bytes);
    if (size_ != 0) std::memcpy(larger.get(), data_.get(), size_);
    data_ = std::move(larger);
    capacity_ = bytes;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace exprasm
