// The renderer: a row-by-row comparison of the grid with what the terminal shows, each run
// of changed cells sent as one cursor position, the colours where they change, and glyphs.
#include "platform/screen_renderer.hpp"

#include <algorithm>

#include "platform/escape_sequences.hpp"

namespace exprasm {
namespace {

// The PC palette's first eight colours in ANSI order: black, blue, green, cyan, red,
// magenta, brown, light grey. 8..15 are their bright forms.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ForegroundSgr(int pc) {
  return (pc < 8 ? 30 : 90) + kAnsiOfPc[pc & 7];
}
int BackgroundSgr(int pc) {
  return (pc < 8 ? 40 : 100) + kAnsiOfPc[pc & 7];
}

// A cursor of at least half the cell's eight scan lines is a block (overwrite mode, 0..7);
// a thinner one is an underline (insert mode, 12..14). A hidden cursor has the user's shape.
enum Shape { kUnderline = 0, kBlock = 1, kDefault = 2 };
int ShapeOf(int startLine, int endLine) {
  return endLine - startLine + 1 >= 4 ? kBlock : kUnderline;
}

constexpr Cell kUnknownCell{' ', -1, -1};

}  // namespace

int ScreenRenderer::TerminalRow(int gridRow, int gridHeight, int terminalHeight) {
  if (gridRow < 1 || gridRow > gridHeight) return 0;
  // A lower terminal shows the bottom rows, where the newest output lands; the top rows,
  // the oldest, are cut.
  const int cut = std::max(gridHeight - terminalHeight, 0);
  return gridRow > cut ? gridRow - cut : 0;
}

std::string ScreenRenderer::Notice(ScreenSize terminal) const {
  const std::string size = std::to_string(minimum_.Width) + " x " + std::to_string(minimum_.Height);
  std::string text = "The window must be at least " + size + "; Esc ends";
  // On a window of one row the notice keeps off the bottom-right cell (see
  // SendBottomRightCell).
  const int room = terminal.Width - (NoticeRow(terminal) == terminal.Height ? 1 : 0);
  if (static_cast<int>(text.size()) > room) text = size + " needed";
  if (static_cast<int>(text.size()) > room)
    text.resize(static_cast<std::size_t>(std::max(room, 0)));
  return text;
}

void ScreenRenderer::Invalidate() {
  known_ = false;
  showingNotice_ = false;
  row_ = column_ = 0;
  foreground_ = background_ = -1;
  visible_ = -1;
  shape_ = -1;
}

void ScreenRenderer::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  AppendCursorPosition(row, column, out);
  row_ = row;
  column_ = column;
}

void ScreenRenderer::SendColors(int foreground, int background, std::string& out) {
  if (foreground == foreground_ && background == background_) return;
  AppendColors(ForegroundSgr(foreground), BackgroundSgr(background), out);
  foreground_ = foreground;
  background_ = background;
}

void ScreenRenderer::RenderNotice(ScreenSize terminal, std::string& out) {
  rendered_ = true;
  if (showingNotice_ && noticeSize_ == terminal) return;
  out += kResetAttributes;
  out += kCursorHide;
  out += kCursorShapeDefault;
  out += kCursorHome;
  out += kEraseDisplay;
  const std::string text = Notice(terminal);
  AppendCursorPosition(NoticeRow(terminal),
                       std::max((terminal.Width - static_cast<int>(text.size())) / 2 + 1, 1), out);
  out += text;
  // Whatever comes after the notice starts from an unknown terminal.
  Invalidate();
  visible_ = 0;
  shape_ = kDefault;
  showingNotice_ = true;
  noticeSize_ = terminal;
}

void ScreenRenderer::SendCell(int row, int column, const Cell& cell, int terminalWidth,
                              std::string& out) {
  MoveTo(row, column, out);
  SendColors(cell.Foreground, cell.Background, out);
  const char byte = static_cast<char>(cell.Char);
  AppendGlyphs(std::string_view(&byte, 1), encoding_, out);
  // After the last column a terminal either stands in it with a wrap pending or has moved on
  // to the next row; which one is not known, so the next cell is placed afresh.
  column_ = column < terminalWidth ? column + 1 : 0;
}

// A glyph written in the terminal's bottom-right cell moves the cursor on at once on the
// terminals that wrap without delay, and on the bottom row that scrolls the terminal. So the
// glyph goes into the column before, ICH moves it on into the last column, and the glyph of
// the column before is written again in front of it: the cursor ends in the last column
// without a wrap, on every terminal.
void ScreenRenderer::SendBottomRightCell(int row, int width, const Cell& beforeLast,
                                         const Cell& last, std::string& out) {
  SendCell(row, width - 1, last, width, out);
  MoveTo(row, width - 1, out);
  out += kInsertBlank;
  SendCell(row, width - 1, beforeLast, width, out);
}

void ScreenRenderer::RenderRow(const ScreenGrid& grid, int gridRow, ScreenSize terminal,
                               std::string& out) {
  const int row = TerminalRow(gridRow, grid.Height(), terminal.Height);
  std::uint64_t& version = shownVersions_[static_cast<std::size_t>(gridRow - 1)];
  if (row == 0 || version == grid.RowVersion(gridRow)) return;
  version = grid.RowVersion(gridRow);
  Cell* shown = &shown_[static_cast<std::size_t>(gridRow - 1) * grid.Width()];
  const int columns = std::min(grid.Width(), terminal.Width);
  const bool bottomRight = row == terminal.Height && columns == terminal.Width && columns >= 2;
  const bool lastChanged = bottomRight && shown[columns - 1] != grid.At(gridRow, columns);
  // The bottom-right cell, when it changed, is sent with the one before it.
  const int plain = !bottomRight ? columns : lastChanged ? columns - 2 : columns - 1;
  for (int column = 1; column <= plain; ++column) {
    const Cell& cell = grid.At(gridRow, column);
    if (shown[column - 1] == cell) continue;
    SendCell(row, column, cell, terminal.Width, out);
    shown[column - 1] = cell;
  }
  if (lastChanged) {
    SendBottomRightCell(row, columns, grid.At(gridRow, columns - 1), grid.At(gridRow, columns),
                        out);
    shown[columns - 2] = grid.At(gridRow, columns - 1);
    shown[columns - 1] = grid.At(gridRow, columns);
  }
}

void ScreenRenderer::Render(const ScreenGrid& grid, ScreenSize terminal, std::string& out) {
  if (TooSmall(terminal)) {
    RenderNotice(terminal, out);
    return;
  }
  rendered_ = true;
  showingNotice_ = false;
  if (!known_ || shownClears_ != grid.Clears() || shownWidth_ != grid.Width() ||
      shown_.size() != static_cast<std::size_t>(grid.Width()) * grid.Height()) {
    // Erased in the terminal's own colours, so that the rows below the grid stay as the
    // terminal has them; every cell of the grid is then drawn. A clear of the grid does the
    // same: the terminal may show more than the grid knows (what another program wrote on
    // it, or the lines that scrolled it), and the next prompt starts on a clean screen.
    out += kResetAttributes;
    out += kCursorHome;
    out += kEraseDisplay;
    foreground_ = background_ = -1;
    row_ = column_ = 1;
    shownWidth_ = grid.Width();
    shownClears_ = grid.Clears();
    shown_.assign(static_cast<std::size_t>(grid.Width()) * grid.Height(), kUnknownCell);
    shownVersions_.assign(static_cast<std::size_t>(grid.Height()), kNever);
    known_ = true;
  }
  for (int gridRow = 1; gridRow <= grid.Height(); ++gridRow)
    RenderRow(grid, gridRow, terminal, out);
  // Between updates the terminal has its own colours, and a hidden cursor the user's own
  // shape: a stop or a kill that the program cannot act on leaves the least behind.
  if (foreground_ != -1) {
    out += kResetAttributes;
    foreground_ = background_ = -1;
  }
  RenderCursor(grid, terminal, out);
}

void ScreenRenderer::RenderCursor(const ScreenGrid& grid, ScreenSize terminal, std::string& out) {
  // The cursor where the grid has it; on a row that is not shown it is hidden.
  const int cursorRow = TerminalRow(grid.CursorRow(), grid.Height(), terminal.Height);
  const bool visible = grid.CursorVisible() && cursorRow != 0;
  if (cursorRow != 0) MoveTo(cursorRow, std::min(grid.CursorColumn(), terminal.Width), out);
  const int shape = visible ? ShapeOf(grid.CursorStartLine(), grid.CursorEndLine()) : kDefault;
  // Hidden before its shape changes, shaped before it shows.
  if (!visible && visible_ != 0) {
    out += kCursorHide;
    visible_ = 0;
  }
  if (shape_ != shape) {
    out += shape == kBlock       ? kCursorShapeBlock
           : shape == kUnderline ? kCursorShapeUnderline
                                 : kCursorShapeDefault;
    shape_ = shape;
  }
  if (visible && visible_ != 1) {
    out += kCursorShow;
    visible_ = 1;
  }
}

}  // namespace exprasm
