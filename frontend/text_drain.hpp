// Where a long expression's text goes while it is made, so that it never stands whole in
// memory: the conversion's error lines and the generated text are handed on a megabyte at a
// time.
#pragma once

#include <cstddef>
#include <string_view>

namespace exprasm {

// Takes the text while the compile goes on. What is handed on is final; it is not read
// again.
class OutputDrain {
 public:
  virtual void Take(std::string_view text) = 0;

 protected:
  ~OutputDrain() = default;
};

// The text is handed to the drain once it holds this much.
inline constexpr std::size_t kDrainBytes = std::size_t{1} << 20;

}  // namespace exprasm
