// Fuzzes batch mode's chunks against its sequential path: for any input, cut into reads
// and chunks of any size and compiled by several workers, the bytes for standard output,
// the text for standard error and the flag must be those of one job compiling in order.
// The first three bytes choose the read size, the chunk size and the job count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "shell/batch/batch_mode.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t readBlock = 1 + data[0] % 64;
  const std::size_t chunkBytes = 1 + data[1];
  const int jobs = 2 + data[2] % 4;
  const std::string_view input(reinterpret_cast<const char*>(data) + 3, size - 3);

  std::string expectedOutput, expectedErrors;
  const bool expectedFlag =
      exprasm::CompileBatchText(input, 1, 1 << 16, 1 << 16, expectedOutput, expectedErrors);
  std::string output, errors;
  const bool flag = exprasm::CompileBatchText(input, jobs, readBlock, chunkBytes, output, errors);
  if (flag != expectedFlag || output != expectedOutput || errors != expectedErrors) std::abort();
  return 0;
}
