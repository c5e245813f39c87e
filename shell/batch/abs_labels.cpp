// The label numbers of a generated text, found and shifted.
#include "shell/batch/abs_labels.hpp"

#include <charconv>

namespace exprasm {

namespace {

// The name of the ABS labels in the generated text. Operands are upper-cased, so these
// lower-case letters stand in the text only where the ABS template put a label.
constexpr std::string_view kAbsLabelName = "AbsDone";

// The places of the name, found by its "b", which no other text of the generated code but
// a rare message holds. A speed trick: a search for the name stops at every "A" of AX and
// AL, 250 against 65 instructions a line (callgrind, 20 000 generated lines).
std::size_t FindLabelName(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find('b', from + 1); at != std::string_view::npos;
       at = text.find('b', at + 1)) {
    if (text.substr(at - 1).starts_with(kAbsLabelName)) return at - 1;
  }
  return std::string_view::npos;
}

}  // namespace

void NoteLabels(std::string_view text, std::size_t base, std::vector<LabelPlace>& places) {
  for (std::size_t at = FindLabelName(text, 0); at != std::string_view::npos;
       at = FindLabelName(text, at)) {
    at += kAbsLabelName.size();
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
      ++end;
    places.push_back({base + at, end - at});
    at = end;
  }
}

void WriteRenumbered(std::string_view text, const std::vector<LabelPlace>& places,
                     std::int64_t shift, TextBuffer& renumbered, BatchWriter& writer) {
  if (shift == 0 || places.empty()) {
    writer.WriteOutput(text);
    return;
  }
  renumbered.clear();
  std::size_t at = 0;
  for (const LabelPlace& place : places) {
    renumbered.append(text.substr(at, place.Offset - at));
    std::int64_t number = 0;
    std::from_chars(text.data() + place.Offset, text.data() + place.Offset + place.Length, number);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number + shift).ptr;
    renumbered.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    at = place.Offset + place.Length;
  }
  renumbered.append(text.substr(at));
  writer.WriteOutput(renumbered);
}

}  // namespace exprasm
