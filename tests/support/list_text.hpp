// Test helpers: a TextList written as one line of texts separated by single blanks, the
// form in which the infix and reverse Polish lines are shown, and the list such a line
// stands for.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/messages.hpp"
#include "frontend/operator_table.hpp"
#include "frontend/text_list.hpp"

namespace exprasm::testing {

// Entries 1..Count joined by single blanks; no list text contains a blank.
inline std::string JoinList(const TextList& list) {
  std::string line;
  for (int i = 1; i <= list.Count(); ++i) {
    if (i > 1) line += ' ';
    line.append(list.At(i));
  }
  return line;
}

// The texts of entries 1..Count, each followed by one blank: the list as the screen shows
// it.
inline std::string EachFollowedByBlank(const TextList& list) {
  std::string text;
  for (int i = 1; i <= list.Count(); ++i) {
    text.append(list.At(i));
    text += ' ';
  }
  return text;
}

// The texts of messages, as the screen shows them.
inline std::vector<std::string> TextsOf(const std::vector<Message>& messages) {
  std::vector<std::string> texts;
  for (const Message message : messages)
    texts.emplace_back(MessageText(message));
  return texts;
}

// A list from texts separated by single blanks, as pieces of `line`, which must outlive
// it; a text that is a row of the operator table is that row. "" gives the empty list.
inline TextList ListOf(std::string_view line) {
  TextList list;
  list.Clear(line);
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t blank = std::min(line.find(' ', start), line.size());
    const int row = FindOperator(line.substr(start, blank - start));
    list.Append(row != 0 ? TextPiece::Operator(row) : TextPiece::Operand(start, blank - start));
    start = blank + 1;
  }
  return list;
}

}  // namespace exprasm::testing
