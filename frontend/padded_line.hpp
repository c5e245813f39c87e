// A line with kPaddedBytes blanks behind it, so that a piece of it no longer than that is
// copied as all of them: one copy of one width, with no branch on the piece's length. Only
// a PaddedLine makes a PaddedView, and only a PaddedView or a table of fixed texts padded
// alike makes a PaddedPiece, so that a view of any other text cannot be copied so.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace exprasm {

inline constexpr std::size_t kPaddedBytes = 16;

// A text behind whose first byte kPaddedBytes bytes can be read: a piece of a PaddedLine,
// or a text of a PaddedTexts table. A piece of up to kPaddedBytes is copied as all of them,
// so that its copy has no branch on its length. Only those two make one.
class PaddedPiece {
 public:
  // The empty text.
  constexpr PaddedPiece() = default;
  constexpr std::string_view Text() const { return {data_, size_}; }
  // NOLINTNEXTLINE(google-explicit-constructor): a padded piece is a text like any other
  constexpr operator std::string_view() const { return Text(); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  friend constexpr bool operator==(PaddedPiece a, PaddedPiece b) { return a.Text() == b.Text(); }
  friend constexpr bool operator==(PaddedPiece a, std::string_view b) { return a.Text() == b; }

  // Copies the piece to `to`, which must have room for its size + kPaddedBytes bytes,
  // and gives the end of the piece.
  char* CopyTo(char* to) const {
    if (size_ <= kPaddedBytes) {
      std::memcpy(to, data_, kPaddedBytes);
    } else {
      std::memcpy(to, data_, size_);
    }
    return to + size_;
  }

 private:
  friend class PaddedView;
  template <std::size_t N>
  friend class PaddedTexts;
  static constexpr char kBlanks[kPaddedBytes + 1] = "                ";
  constexpr PaddedPiece(const char* data, std::size_t size) : data_(data), size_(size) {}

  const char* data_ = kBlanks;
  std::size_t size_ = 0;
};

// N fixed texts of up to kPaddedBytes each, each in a slot of that many bytes, blanks behind
// it, made at compile time.
template <std::size_t N>
class PaddedTexts {
 public:
  constexpr PaddedTexts() = default;
  explicit constexpr PaddedTexts(const std::array<std::string_view, N>& texts) {
    for (std::size_t i = 0; i < N; ++i)
      Set(i, texts[i]);
  }
  // Text i becomes `text`.
  constexpr void Set(std::size_t i, std::string_view text) {
    if (text.size() > kPaddedBytes) throw "a fixed text fits its slot";
    for (std::size_t k = 0; k < kPaddedBytes; ++k)
      slots_[i][k] = k < text.size() ? text[k] : ' ';
    sizes_[i] = static_cast<std::uint8_t>(text.size());
  }
  constexpr PaddedPiece operator[](std::size_t i) const { return {slots_[i].data(), sizes_[i]}; }

 private:
  std::array<std::array<char, kPaddedBytes>, N> slots_{};
  std::array<std::uint8_t, N> sizes_{};
};

class PaddedView {
 public:
  // The empty line.
  PaddedView() : data_(PaddedPiece::kBlanks), size_(0) {}
  std::string_view Text() const { return {data_, size_}; }
  // The piece [start, start + length) of the text, which it must lie in.
  PaddedPiece Piece(std::size_t start, std::size_t length) const { return {data_ + start, length}; }
  // Copies the piece [start, start + length) of the text to `to`, which must have room
  // for length + kPaddedBytes bytes, and gives the end of the piece.
  char* CopyPiece(char* to, std::size_t start, std::size_t length) const {
    return Piece(start, length).CopyTo(to);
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
