// The screen text of a batch line for standard error.
#include "shell/batch/error_text.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "shell/batch/batch_writer.hpp"
#include "shell/screen_lines.hpp"

namespace exprasm {

void ErrorTextSink::PrintInBlocks(std::string_view cp437) {
  // A long text a block at a time, so that the sink can hand each block on.
  do {
    const std::string_view piece = cp437.substr(0, kErrorBlock);
    if (plain_) {
      out_.append(piece);
    } else {
      glyphs_.clear();
      AppendGlyphs(piece, GlyphEncoding::kUtf8, glyphs_);
      out_.append(glyphs_);
    }
    if (out_.size() >= block_) sink_.ErrorTextFull();
    cp437.remove_prefix(piece.size());
  } while (!cp437.empty());
}

void ErrorTextSink::PrintList(const TextList& list) {
  // A long list a slice at a time, so that the sink can hand each block on.
  constexpr std::size_t kSlice = 4096;
  const std::size_t count = static_cast<std::size_t>(list.Count());
  for (std::size_t first = 0; first < count; first += kSlice) {
    const std::size_t slice = std::min(kSlice, count - first);
    if (plain_) {
      list.AppendJoined(first, slice, line_, out_);
      if (out_.size() >= block_) sink_.ErrorTextFull();
    } else {
      joined_.clear();
      list.AppendJoined(first, slice, line_, joined_);
      PrintInBlocks(joined_);
    }
  }
}

void RenderScreenText(const CompilerState& compiler, ErrorTextSink& shown) {
  RenderInfixText(compiler, shown);
  RenderResultText(compiler, shown);
}

void RenderInfixText(const CompilerState& compiler, ErrorTextSink& shown) {
  RenderInfixLine(compiler, shown);
  shown.NewLine();
}

void RenderResultText(const CompilerState& compiler, ErrorTextSink& shown) {
  if (!RenderReversePolishLine(compiler, shown)) shown.NewLine();
  if (compiler.ExprError) {
    shown.Print(kRejectionText);
    shown.NewLine();
  }
}

}  // namespace exprasm
