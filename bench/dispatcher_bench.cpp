// Dispatcher send against a raw boost::signals2 emit to the same handlers.
// Target: a send costs at most 1.5 times the raw emit, with 1 and with 8
// handlers. BM_SendAgainstRawEmit measures both in the same iteration and
// reports their ratio.
//
// Subscriptions bound to a worker: BM_BoundSendOnWorkerAgainstRawEmit sends
// on the worker's own thread, where the handlers run at once; target as for
// an ordinary send, at most 1.5 times the raw emit.
// BM_BoundSendFromAnotherThread sends from another thread, each send
// posting a copy to the worker; reported: the sender's cost per send and the
// time per message until the worker has handled them all.
#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/MessageDispatcher.h"
#include "framework/Worker.h"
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
using Clock = std::chrono::steady_clock;

// The per-send times of a batch run of both, their ratio and its target.
void reportAgainstRawEmit(benchmark::State& state, double sendSeconds, double emitSeconds) {
  const double sends = static_cast<double>(state.iterations()) * kBatch;
  state.counters["send_ns"] = sendSeconds / sends * 1e9;
  state.counters["raw_emit_ns"] = emitSeconds / sends * 1e9;
  state.counters["ratio"] = sendSeconds / emitSeconds;
  state.counters["target"] = 1.5;
}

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
  reportAgainstRawEmit(state, sendSeconds, emitSeconds);
}
BENCHMARK(BM_SendAgainstRawEmit)->Arg(1)->Arg(8)->UseManualTime();

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::shared_ptr<framework::Worker> startedWorker() {
  auto worker = std::make_shared<framework::Worker>(std::string("BenchWorker"));
  worker->start();
  return worker;
}

void BM_BoundSendOnWorkerAgainstRawEmit(benchmark::State& state) {
  const auto worker = startedWorker();
  framework::MessageDispatcher dispatcher;
  boost::signals2::signal<void(const Moved&)> signal;
  double sum = 0;
  for (int i = 0; i < state.range(0); ++i) {
    dispatcher.connectOn<Moved>(worker, Handler{&sum});
    signal.connect(Handler{&sum});
  }
  const Moved message(1.0);
  double sendSeconds = 0;
  double emitSeconds = 0;
  for (auto _ : state) {
    double send = 0;
    double emit = 0;
    worker->invokeAndWait([&] {
      const auto t0 = Clock::now();
      for (int i = 0; i < kBatch; ++i) dispatcher.send(message);
      send = secondsSince(t0);
      const auto t1 = Clock::now();
      for (int i = 0; i < kBatch; ++i) signal(message);
      emit = secondsSince(t1);
    });
    sendSeconds += send;
    emitSeconds += emit;
    state.SetIterationTime(send);
  }
  benchmark::DoNotOptimize(sum);
  reportAgainstRawEmit(state, sendSeconds, emitSeconds);
  dispatcher.clear();
  worker->stopAndJoin();
}
BENCHMARK(BM_BoundSendOnWorkerAgainstRawEmit)->Arg(1)->Arg(8)->UseManualTime();

void BM_BoundSendFromAnotherThread(benchmark::State& state) {
  const auto worker = startedWorker();
  framework::MessageDispatcher dispatcher;
  double sum = 0;  // written on the worker only
  for (int i = 0; i < state.range(0); ++i) dispatcher.connectOn<Moved>(worker, Handler{&sum});
  const Moved message(1.0);
  double sendSeconds = 0;
  double deliveredSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) dispatcher.send(message);
    sendSeconds += secondsSince(t0);
    worker->invokeAndWait([] {});  // every copy handled
    const double delivered = secondsSince(t0);
    deliveredSeconds += delivered;
    state.SetIterationTime(delivered);
  }
  worker->invokeAndWait([&] { benchmark::DoNotOptimize(sum); });
  const double sends = static_cast<double>(state.iterations()) * kBatch;
  state.counters["send_ns"] = sendSeconds / sends * 1e9;
  state.counters["delivered_ns"] = deliveredSeconds / sends * 1e9;
  dispatcher.clear();
  worker->stopAndJoin();
}
BENCHMARK(BM_BoundSendFromAnotherThread)->Arg(1)->Arg(8)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
