// The cell grid of the PC screen, with the PC console's rules for wrapping and scrolling.
#include "platform/screen_grid.hpp"

#include <algorithm>

namespace exprasm {

ScreenGrid::ScreenGrid(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      stride_(width_),
      cells_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_)),
      rowVersions_(static_cast<std::size_t>(height_), 0) {}

void ScreenGrid::TouchAll() {
  ++version_;
  std::fill(rowVersions_.begin(), rowVersions_.end(), version_);
}

void ScreenGrid::Clear() {
  std::fill(cells_.begin(), cells_.end(), Cell{' ', foreground_, background_});
  cursorRow_ = 1;
  cursorColumn_ = 1;
  lowestDrawnRow_ = 0;
  ++clears_;
  TouchAll();
}

void ScreenGrid::Locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, height_);
  cursorColumn_ = std::clamp(column, 1, width_);
}

void ScreenGrid::SetColors(int foreground, int background) {
  // Only the low four bits count: 23 becomes 7.
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void ScreenGrid::Print(std::string_view text) {
  for (char byte : text) {
    CellAt(cursorRow_, cursorColumn_) =
        Cell{static_cast<unsigned char>(byte), foreground_, background_};
    Touch(cursorRow_);
    // Must precede the wrap, which can scroll and lower this mark along with the text: 25 becomes
    // 24.
    lowestDrawnRow_ = std::max(lowestDrawnRow_, cursorRow_);
    // The PC console moves on as soon as the last column is written, no deferred wrap.
    if (++cursorColumn_ > width_) NewLine();
  }
}

void ScreenGrid::NewLine() {
  cursorColumn_ = 1;
  if (cursorRow_ == height_) {
    Scroll();
  } else {
    ++cursorRow_;
  }
}

void ScreenGrid::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = startLine;
  cursorEnd_ = endLine;
}

void ScreenGrid::SetWidth(int width) {
  width = std::max(width, 1);
  if (width == width_) return;
  if (width > stride_) {
    std::vector<Cell> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height_));
    for (int row = 1; row <= height_; ++row) {
      auto from = cells_.begin() + static_cast<std::ptrdiff_t>(IndexOf(row, 1));
      std::copy(from, from + stride_, cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * width);
    }
    cells_ = std::move(cells);
    stride_ = width;
  }
  width_ = width;
  cursorColumn_ = std::min(cursorColumn_, width_);
  TouchAll();
}

const Cell& ScreenGrid::At(int row, int column) const {
  return cells_[IndexOf(std::clamp(row, 1, height_), std::clamp(column, 1, width_))];
}

std::string ScreenGrid::RowText(int row) const {
  std::string text;
  text.reserve(static_cast<std::size_t>(width_));
  for (int column = 1; column <= width_; ++column)
    text.push_back(static_cast<char>(At(row, column).Char));
  return text;
}

// Everything moves up one row, the cells beyond the width with it; the new last row is blank
// in the current colours.
void ScreenGrid::Scroll() {
  std::move(cells_.begin() + stride_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - stride_, cells_.end(), Cell{' ', foreground_, background_});
  lowestDrawnRow_ = std::max(lowestDrawnRow_ - 1, 0);
  TouchAll();
}

}  // namespace exprasm
