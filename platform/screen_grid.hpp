// The screen as the PC holds it: a grid of cells (a code page 437 byte and its colours) with
// a cursor, the current colours and the cursor's look. Printing follows the PC console: a
// character in the last column moves the cursor to column 1 of the next row at once, and a
// line break or a wrap on the last row scrolls the rows up one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exprasm {

struct Cell {
  unsigned char Char = ' ';
  int Foreground = 7;
  int Background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenGrid {
 public:
  ScreenGrid(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Blank cells in the current colours, cursor at row 1, column 1.
  void Clear();
  // Counts the clears, so that a renderer can clear its terminal as well.
  std::uint64_t Clears() const { return clears_; }
  // Values beyond the grid are clamped.
  void Locate(int row, int column);
  void SetColors(int foreground, int background);
  void Print(std::string_view text);
  void NewLine();
  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  void SetCursorShape(int startLine, int endLine);
  // A new width. The cells beyond a narrower width are kept, though nothing shows or
  // changes them but a clear or a scroll, so that growing back shows the rows whole again;
  // columns beyond the widest width yet are blanks in light grey on black. The cursor is
  // clamped.
  void SetWidth(int width);

  // 1-based; clamped to the grid.
  const Cell& At(int row, int column) const;
  // The characters of a row as code page 437 bytes, all `Width()` of them.
  std::string RowText(int row) const;
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorStartLine() const { return cursorStart_; }
  int CursorEndLine() const { return cursorEnd_; }
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  // The lowest row printed on since the last clear, moved up by each scroll; 0 for none.
  int LowestDrawnRow() const { return lowestDrawnRow_; }
  // Changes whenever a cell of the row may have changed, so that a renderer can pass over
  // the rows it has already sent (measured in the editor benchmark: a keystroke on the
  // terminal console costs 0.67 us with it, 6.3 us comparing all 25 rows at each flush).
  std::uint64_t RowVersion(int row) const {
    return rowVersions_[static_cast<std::size_t>(row - 1)];
  }

 private:
  std::size_t IndexOf(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(stride_) +
           static_cast<std::size_t>(column - 1);
  }
  Cell& CellAt(int row, int column) { return cells_[IndexOf(row, column)]; }
  void Scroll();
  void Touch(int row) { rowVersions_[static_cast<std::size_t>(row - 1)] = ++version_; }
  void TouchAll();

  int width_, height_;
  // The cells of each row held: the widest width the grid had, at least `width_`.
  int stride_;
  std::vector<Cell> cells_;
  int cursorRow_ = 1, cursorColumn_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 6, cursorEnd_ = 7;
  int foreground_ = 7, background_ = 0;
  int lowestDrawnRow_ = 0;
  std::uint64_t clears_ = 0;
  std::vector<std::uint64_t> rowVersions_;
  std::uint64_t version_ = 0;
};

}  // namespace exprasm
