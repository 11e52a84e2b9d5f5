// Dispatcher send against a raw boost::signals2 emit to the same handlers.
// Target: a send costs at most 1.5 times the raw emit, with 1 and with 8
// handlers. BM_SendAgainstRawEmit measures both in the same iteration and
// reports their ratio.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <chrono>
#include <cstdint>

#include "framework/MessageDispatcher.h"
#include "framework/messages/Message.h"

namespace {

// A made-up message with a payload of its own; its id only picks the slot.
constexpr std::uint16_t kMovedId = 136;

class Moved : public framework::messages::Message<kMovedId, framework::messages::kWorldMessage> {
 public:
  explicit Moved(double x) : value(x) {}
  double value;
};

// The handler both paths call.
struct Handler {
  double* sum;
  void operator()(const Moved& message) const { *sum += message.value; }
};

constexpr int kBatch = 1000;

void BM_DispatcherSend(benchmark::State& state) {
  framework::MessageDispatcher dispatcher;
  double sum = 0;
  for (int i = 0; i < state.range(0); ++i) dispatcher.connect<Moved>(Handler{&sum});
  const Moved message(1.0);
  for (auto _ : state) dispatcher.send(message);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DispatcherSend)->Arg(1)->Arg(8);

void BM_RawSignalEmit(benchmark::State& state) {
  boost::signals2::signal<void(const Moved&)> signal;
  double sum = 0;
  for (int i = 0; i < state.range(0); ++i) signal.connect(Handler{&sum});
  const Moved message(1.0);
  for (auto _ : state) signal(message);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RawSignalEmit)->Arg(1)->Arg(8);

void BM_SendAgainstRawEmit(benchmark::State& state) {
  framework::MessageDispatcher dispatcher;
  boost::signals2::signal<void(const Moved&)> signal;
  double sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    dispatcher.connect<Moved>(Handler{&sum});
    signal.connect(Handler{&sum});
  }
  const Moved message(1.0);
  using Clock = std::chrono::steady_clock;
  double sendSeconds = 0;
  double emitSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) dispatcher.send(message);
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) signal(message);
    const auto t2 = Clock::now();
    const double send = std::chrono::duration<double>(t1 - t0).count();
    sendSeconds += send;
    emitSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(send);  // one batch per iteration
  }
  benchmark::DoNotOptimize(sum);
  const double sends = static_cast<double>(state.iterations()) * kBatch;
  state.counters["send_ns"] = sendSeconds / sends * 1e9;
  state.counters["raw_emit_ns"] = emitSeconds / sends * 1e9;
  state.counters["ratio"] = sendSeconds / emitSeconds;
  state.counters["target"] = 1.5;
}
BENCHMARK(BM_SendAgainstRawEmit)->Arg(1)->Arg(8)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
