// The built-in operator table, loaded for the run, and the index its lookups go through.
#include "frontend/operator_table.hpp"

#include <array>

namespace exprasm {

void LoadOperatorTable(OperatorTable& table) {
  table.Loaded = true;
  table.Rows = kOperatorRows;
  table.OpCount = kOperatorRowCount;
}

namespace {

constexpr std::array<std::string_view, kOperatorRowCount> kOperatorTexts = [] {
  std::array<std::string_view, kOperatorRowCount> texts{};
  for (int row = 1; row <= kOperatorRowCount; ++row)
    texts[static_cast<std::size_t>(row - 1)] = kOperatorRows[row - 1].OpToken;
  return texts;
}();

}  // namespace

// The texts are distinct, so the one row that holds a text is also the first.
constinit const TextIndex<kOperatorRowCount> kOperatorIndex(kOperatorTexts);

}  // namespace exprasm
