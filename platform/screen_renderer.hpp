// Brings a terminal from what it shows to what a screen grid holds, sending only the cells
// that changed; the terminal's own wrap stays on, so a program that is killed leaves it so.
// The grid's 25 rows keep their numbers on a terminal of 25 rows or more (nothing is drawn
// below them); a lower one shows the grid's bottom rows, its last row on the terminal's
// bottom row, and the top rows that do not fit are cut. A terminal smaller than the
// minimum gets a one-line notice of the size needed instead of a clipped screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/screen_grid.hpp"

namespace exprasm {

class ScreenRenderer {
 public:
  explicit ScreenRenderer(GlyphEncoding encoding) : encoding_(encoding) {}

  // Terminals smaller than this in either direction get the notice.
  void SetMinimumSize(ScreenSize size) { minimum_ = size; }
  bool TooSmall(ScreenSize terminal) const {
    return terminal.Width < minimum_.Width || terminal.Height < minimum_.Height;
  }

  // Appends to `out` what makes a terminal of `terminal` size show `grid` (or the notice),
  // the cursor included, given that it shows what the last render left on it. After a
  // clear of the grid the terminal is erased and every cell sent, so that whatever others
  // wrote on it is gone.
  void Render(const ScreenGrid& grid, ScreenSize terminal, std::string& out);
  // What the terminal shows is unknown (it was resized, or others wrote on it): the next
  // render clears it and draws every cell, the cursor's look and the colours afresh.
  void Invalidate();
  // Whether anything was rendered yet.
  bool Rendered() const { return rendered_; }
  bool ShowingNotice() const { return showingNotice_; }

  // The terminal row that shows grid row `gridRow`; 0 when it is not shown.
  static int TerminalRow(int gridRow, int gridHeight, int terminalHeight);
  // The notice for a terminal of `terminal` size, and the row it stands on.
  std::string Notice(ScreenSize terminal) const;
  static int NoticeRow(ScreenSize terminal) { return (terminal.Height + 1) / 2; }

 private:
  void RenderNotice(ScreenSize terminal, std::string& out);
  // Sends the cells of a grid row that changed since they were last sent.
  void RenderRow(const ScreenGrid& grid, int gridRow, ScreenSize terminal, std::string& out);
  // The cursor's place, visibility and shape.
  void RenderCursor(const ScreenGrid& grid, ScreenSize terminal, std::string& out);
  void SendCell(int row, int column, const Cell& cell, int terminalWidth, std::string& out);
  // The last two cells of the terminal's bottom row, without a wrap or a scroll.
  void SendBottomRightCell(int row, int width, const Cell& beforeLast, const Cell& last,
                           std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void SendColors(int foreground, int background, std::string& out);

  GlyphEncoding encoding_;
  ScreenSize minimum_{1, 1};
  // The cells as the terminal shows them, by grid row; a foreground of -1 matches no cell.
  std::vector<Cell> shown_;
  // The grid's version of each row as last compared; kNever before the first comparison.
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  std::vector<std::uint64_t> shownVersions_;
  int shownWidth_ = 0;
  // The grid's count of clears as of the last render.
  std::uint64_t shownClears_ = 0;
  bool known_ = false;
  bool rendered_ = false;
  bool showingNotice_ = false;
  ScreenSize noticeSize_{};
  // The terminal's cursor position (0: unknown), colours (-1: unknown), cursor visibility
  // and shape as last sent; at first none is known (a program before may have hidden the
  // cursor), so the first render sends them.
  int row_ = 0, column_ = 0;
  int foreground_ = -1, background_ = -1;
  int visible_ = -1;
  int shape_ = -1;
};

}  // namespace exprasm
