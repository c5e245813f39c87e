// The 1-based text list that the stages hand on. Storage of entries past Count is kept
// and reused, so that steady-state compiles allocate nothing for their lists.
#include "frontend/text_list.hpp"

namespace exprasm {

namespace {
// What every entry outside 1..Count reads as; the generator looks one item past the end.
const std::string kEmptyText;
}  // namespace

const std::string& TextList::At(int index) const {
  if (index < 1 || index > Count) return kEmptyText;
  return Entries[static_cast<std::size_t>(index - 1)];
}

void TextList::Append(std::string_view text) {
  const auto slot = static_cast<std::size_t>(Count);
  if (slot < Entries.size()) {
    Entries[slot].assign(text);  // keeps the capacity the string already has
  } else {
    Entries.emplace_back(text);
  }
  ++Count;
}

}  // namespace exprasm
