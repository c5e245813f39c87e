// The 1-based text list that the stages hand on. Storage of entries past Count is kept
// and reused, so that steady-state compiles allocate nothing for their lists.
#include "frontend/text_list.hpp"

namespace exprasm {

const std::string& TextList::EmptyText() {
  static const std::string kEmptyText;
  return kEmptyText;
}

void TextList::Append(std::string_view text) {
  const auto slot = static_cast<std::size_t>(Count);
  if (slot < Entries.size()) {
    // Keeps the capacity the string already has; `text` is never this entry's own, since
    // entries past Count cannot be read.
    std::string& entry = Entries[slot];
    StoreText(entry, text);
  } else {
    Entries.emplace_back(text);
  }
  ++Count;
}

}  // namespace exprasm
