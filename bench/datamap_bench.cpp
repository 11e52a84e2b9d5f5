// Encoding and decoding a data map of 10,000 keys: about the size of a
// large world's entity and island files.
#include <benchmark/benchmark.h>

#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"

namespace {

// Cycles through five value types by i % 5, while ten consecutive indices share one prefix: i = 23
// gives prefix index 2 and, as 23 % 5 is 3, the Name "grelk number 23". BM_DataMapDecode counts on
// each i adding a key of its own.
framework::data::DataMap makeMap(int keys) {
  framework::data::DataMap map;
  for (int i = 0; i < keys; ++i) {
    const std::string prefix = framework::data::makeIndexedKey("", "Entity", i / 10);
    switch (i % 5) {
      case 0: map.setIndexedKey(prefix, "Type", i, std::int32_t{i}); break;
      case 1: map.setIndexedKey(prefix, "Health", i, i * 0.5); break;
      case 2: map.setIndexedKey(prefix, "Alive", i, i % 2 == 0); break;
      case 3: map.setIndexedKey(prefix, "Name", i, std::string("grelk number ") + std::to_string(i)); break;
      default: map.setIndexedKey(prefix, "Position", i, framework::Vector3d(i, -i, 0.5 * i, 0)); break;
    }
  }
  return map;
}

void BM_DataMapEncode(benchmark::State& state) {
  const framework::data::DataMap map = makeMap(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    framework::data::Packet packet = map.encode();
    // The map stays the same throughout, so the last packet's size holds for each iteration in the
    // byte total below.
    bytes = packet.getBuffer()->size();
    benchmark::DoNotOptimize(packet);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["keys"] = static_cast<double>(map.size());
}
BENCHMARK(BM_DataMapEncode)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DataMapDecode(benchmark::State& state) {
  // Encoded once, ahead of the loop, so that only decoding is timed.
  const framework::data::Packet packet = makeMap(static_cast<int>(state.range(0))).encode();
  // Shared by the iterations: from the second one on, decode meets a map that an earlier pass has
  // filled.
  framework::data::DataMap map;
  for (auto _ : state) {
    const bool decoded = map.decode(packet);
    benchmark::DoNotOptimize(decoded);
  }
  // Checked outside the timed loop; a size other than the requested 10,000 turns the run into an
  // error.
  if (map.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("decode lost keys");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * packet.getBuffer()->size()));
}
BENCHMARK(BM_DataMapDecode)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
