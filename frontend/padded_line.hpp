// A line with kPaddedBytes blanks behind it, so that a piece of it no longer than that is
// copied as all of them: one copy of one width, with no branch on the piece's length. Only
// a PaddedLine makes a PaddedView, so that a view of any other text cannot be copied so.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace exprasm {

inline constexpr std::size_t kPaddedBytes = 16;

class PaddedView {
 public:
  std::string_view Text() const { return {data_, size_}; }
  // Copies the piece [start, start + length) of the text to `to`, which must have room
  // for length + kPaddedBytes bytes, and gives the end of the piece.
  char* CopyPiece(char* to, std::size_t start, std::size_t length) const {
    if (length <= kPaddedBytes) {
      std::memcpy(to, data_ + start, kPaddedBytes);
    } else {
      std::memcpy(to, data_ + start, length);
    }
    return to + length;
  }

 private:
  friend class PaddedLine;
  PaddedView(const char* data, std::size_t size) : data_(data), size_(size) {}

  const char* data_;
  std::size_t size_;
};

class PaddedLine {
 public:
  PaddedLine() : storage_(kPaddedBytes, ' ') {}

  // Becomes `text` followed by the blanks; the storage is kept for the next line.
  PaddedView Assign(std::string_view text) {
    char* const to = Resize(text.size());
    if (!text.empty()) std::memcpy(to, text.data(), text.size());
    return View();
  }
  // Becomes a text of `size` bytes, which the caller writes at the place given, followed
  // by the blanks; the storage is kept for the next line.
  char* Resize(std::size_t size) {
    storage_.resize(size + kPaddedBytes);
    char* const to = storage_.data();
    std::memset(to + size, ' ', kPaddedBytes);
    return to;
  }

  PaddedView View() const { return {storage_.data(), Size()}; }
  std::string_view Text() const { return {storage_.data(), Size()}; }
  operator std::string_view() const { return Text(); }  // NOLINT(google-explicit-constructor)
  friend bool operator==(const PaddedLine& line, std::string_view text) {
    return line.Text() == text;
  }
  friend bool operator==(const PaddedLine& a, const PaddedLine& b) { return a.Text() == b.Text(); }

 private:
  std::size_t Size() const { return storage_.size() - kPaddedBytes; }

  std::string storage_;
};

}  // namespace exprasm
