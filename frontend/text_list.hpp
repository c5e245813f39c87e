// A list of texts indexed from 1, the form in which the stages of the compiler hand
// their results on (Tokens, RpnItems). Entries past Count read as the empty text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exprasm {

// Replaces the text of a kept string, reusing its storage: clear and append, which costs
// less than assign (no check for overlap); a single character, as most operators are, by
// push_back, which is inlined where append is a library call. `text` must not be a view
// of `entry` itself.
inline void StoreText(std::string& entry, std::string_view text) {
  entry.clear();
  if (text.size() == 1) {
    entry.push_back(text.front());
  } else {
    entry.append(text);
  }
}

struct TextList {
  // Entries[i - 1] holds entry i. Strings past Count are kept, so that a later
  // Append can reuse their storage instead of allocating anew.
  std::vector<std::string> Entries;
  int Count = 0;

  // Entry `index` (1-based); the empty text for any index outside 1..Count.
  const std::string& At(int index) const {
    if (index < 1 || index > Count) return EmptyText();
    return Entries[static_cast<std::size_t>(index - 1)];
  }
  // Stores `text` as entry Count + 1.
  void Append(std::string_view text);
  // Count becomes 0: every entry reads as the empty text again.
  void Clear() { Count = 0; }

 private:
  // What every entry outside 1..Count reads as; the generator looks one item past the end.
  static const std::string& EmptyText();
};

}  // namespace exprasm
