// The key decoder on a typed burst: an expression with cursor keys, a Del, an Alt key,
// a UTF-8 letter, an F-key with a modifier and Enter, as a terminal sends them.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_decoder.hpp"

namespace exprasm::bench {
namespace {

void BM_KeyDecoderTypedBurst(benchmark::State& state) {
  std::string burst;
  for (int i = 0; i < 16; ++i)
    burst += "a%+b%*3%\x1b[D\x1b[D\x1b[3~(c%)\x1b[H-\x1b[F\xc3\xa4\x1bq\x1b[21;5~\r";
  KeyDecoder decoder;
  std::vector<std::string> keys;
  std::size_t keyCount = 0;
  while (state.KeepRunning()) {
    for (char c : burst)
      decoder.Feed(static_cast<unsigned char>(c), keys);
    keyCount += keys.size();
    keys.clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
  state.counters["keys"] =
      benchmark::Counter(static_cast<double>(keyCount), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_KeyDecoderTypedBurst);

}  // namespace
}  // namespace exprasm::bench
