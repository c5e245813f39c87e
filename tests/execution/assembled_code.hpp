// A generated text made into 16-bit machine code by nasm, as a user who pastes it into a
// program would: the "! " marks dropped, every variable a memory cell of its width, the
// power routines called far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace exprasm::testing {

// The code segment the program runs in; its far calls name it.
inline constexpr std::uint16_t kCodeSegment = 0x1000;

// A variable, or a number that an instruction cannot take as an immediate: a cell of
// `Width` bytes at `Offset` in the data segment.
struct Cell {
  std::string Name;  // as the generated text writes it, type character included
  int Width;         // 1, 2 or 4
  std::uint16_t Offset;
  bool IsNumber;
  std::uint32_t Number;  // the number's value in its width, for a number's cell
};

struct AssembledCode {
  std::string Source;  // what nasm was given
  std::vector<std::uint8_t> Code;
  std::vector<Cell> Cells;
  std::string Error;  // why the text could not be made into code; empty when it could
};

// Writes the nasm source of a generated text (CR LF before every line). A line that is
// not an instruction or a label, such as a message, is an error: the text of a
// well-typed expression has none.
AssembledCode TranslateGeneratedText(std::string_view text);

// Runs nasm over the files it writes in a directory of its own, removed with it.
class Assembler {
 public:
  Assembler();
  ~Assembler();
  Assembler(const Assembler&) = delete;
  Assembler& operator=(const Assembler&) = delete;

  // The translated text with its machine code, or with the reason there is none.
  AssembledCode Assemble(std::string_view text);

 private:
  std::string directory_;
};

}  // namespace exprasm::testing
