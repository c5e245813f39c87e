// The ABS labels of a chunk compiled on its own are numbered from 0; once the labels of
// every chunk before it are known, the writer adds their count to each number. These are
// the places of the numbers in a text, and the text written with the numbers shifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontend/text_buffer.hpp"
#include "shell/batch/batch_writer.hpp"

namespace exprasm {

// Where the number of an ABS label stands in a generated text.
struct LabelPlace {
  std::size_t Offset;
  std::size_t Length;
};

// Notes the label numbers of `text`, which stands at `base` of a longer text, in `places`.
void NoteLabels(std::string_view text, std::size_t base, std::vector<LabelPlace>& places);

// Writes `text` to standard output with `shift` added to the label numbers at `places`:
// renumbered in `renumbered`, whose storage is kept from chunk to chunk, and written in one
// piece, rather than as a write of each piece between two labels.
void WriteRenumbered(std::string_view text, const std::vector<LabelPlace>& places,
                     std::int64_t shift, TextBuffer& renumbered, BatchWriter& writer);

}  // namespace exprasm
