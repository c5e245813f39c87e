// Test helpers: a TextList written as one line of texts separated by single blanks, the
// form in which the infix and reverse Polish lines are shown.
#pragma once

#include <string>
#include <string_view>

#include "frontend/text_list.hpp"

namespace exprasm::testing {

// Entries 1..Count joined by single blanks; no list text contains a blank.
inline std::string JoinList(const TextList& list) {
  std::string line;
  for (int i = 1; i <= list.Count; ++i) {
    if (i > 1) line += ' ';
    line += list.At(i);
  }
  return line;
}

// A list from texts separated by single blanks; "" gives the empty list.
inline TextList ListOf(std::string_view line) {
  TextList list;
  while (!line.empty()) {
    const std::size_t blank = line.find(' ');
    list.Append(line.substr(0, blank));
    line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  }
  return list;
}

}  // namespace exprasm::testing
