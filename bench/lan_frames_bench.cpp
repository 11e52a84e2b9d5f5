// Frames per second through one LAN connection on 127.0.0.1: a peer writes
// a batch of 1,000 position reports (48-byte frames), the host's connection
// reads them on its socket worker, cuts and checks the frames and decodes
// each payload; against a raw read of the same bytes over a loopback socket
// pair, with no framing at all. BM_FramesAgainstRawRead times both in the
// same iteration and reports frames per second and their ratio.
// Target: at least 100,000 frames a second through the connection (16
// players reporting every 200 ms send 80). The ratio is reported: each
// frame costs a packet, a signal and a decode, which a bulk copy does not.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "framework/data/Buffer.h"
#include "framework/data/Coder.h"
#include "framework/data/Packet.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/network/DecodePayload.h"
#include "framework/network/FrameFormat.h"
#include "framework/network/Packetizer.h"
#include "framework/sockets/TcpServer.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using framework::messages::PositionMessage;
using Clock = std::chrono::steady_clock;

constexpr int kBatch = 1000;

std::vector<std::uint8_t> batchOfReports() {
  std::vector<std::uint8_t> stream;
  for (int i = 0; i < kBatch; ++i) {
    const auto frame = framework::network::Packetizer::packetize(
        PositionMessage(1.0, framework::Vector4d(i, 2.0 * i, 3.0, 0.0)));
    stream.insert(stream.end(), frame->bytes().begin(), frame->bytes().end());
  }
  return stream;
}

void BM_FramesAgainstRawRead(benchmark::State& state) {
  const std::vector<std::uint8_t> stream = batchOfReports();

  auto server = std::make_shared<framework::network::TcpServer>(nullptr);
  server->setListenEndpoint(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  if (!server->listen().ok) {
    state.SkipWithError("the server cannot listen on 127.0.0.1");
    return;
  }
  // The worker's own count, and what the waiting thread reads: on cache
  // lines of their own, told once a batch, so that the wait does not slow
  // the worker down.
  struct alignas(64) WorkerSide {
    std::uint64_t frames = 0;
    double sum = 0.0;
  };
  struct alignas(64) Told {
    std::atomic<std::uint64_t> frames{0};
  };
  auto workerSide = std::make_unique<WorkerSide>();
  auto told = std::make_unique<Told>();
  server->connectPacketHandler([&](const std::shared_ptr<framework::data::Packet>& packet,
                                   const framework::network::TcpConnection::Pointer&) {
    framework::Coder coder(packet->getBuffer());
    const auto message = framework::network::decodePayload<PositionMessage>(
        coder, static_cast<std::uint32_t>(packet->getBuffer()->size() - framework::network::kFrameOverhead));
    if (message) workerSide->sum += message->getVector().x;
    if (++workerSide->frames % kBatch == 0) told->frames.store(workerSide->frames, std::memory_order_release);
  });
  asio::io_context context;
  tcp::socket peer(context);
  peer.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server->getLocalPort()));
  peer.set_option(tcp::no_delay(true));

  // The floor: the same bytes through a loopback pair, read raw.
  tcp::acceptor acceptor(context, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  tcp::socket rawWriter(context);
  rawWriter.connect(acceptor.local_endpoint());
  tcp::socket rawReader(context);
  acceptor.accept(rawReader);
  std::vector<std::uint8_t> received(stream.size());

  double framedSeconds = 0.0;
  double rawSeconds = 0.0;
  std::uint64_t expected = 0;
  for (auto _ : state) {
    const Clock::time_point framedStart = Clock::now();
    asio::write(peer, asio::buffer(stream));
    expected += kBatch;
    while (told->frames.load(std::memory_order_acquire) < expected) {
    }
    const Clock::time_point rawStart = Clock::now();
    asio::write(rawWriter, asio::buffer(stream));
    asio::read(rawReader, asio::buffer(received));
    const Clock::time_point rawEnd = Clock::now();
    framedSeconds += std::chrono::duration<double>(rawStart - framedStart).count();
    rawSeconds += std::chrono::duration<double>(rawEnd - rawStart).count();
  }
  server->close();
  benchmark::DoNotOptimize(workerSide->sum);
  const double frames = static_cast<double>(state.iterations()) * kBatch;
  state.counters["frames_per_s"] = frames / framedSeconds;
  state.counters["raw_frames_per_s"] = frames / rawSeconds;
  state.counters["ratio"] = framedSeconds / rawSeconds;
  state.counters["target_frames_per_s"] = 100000.0;
}
BENCHMARK(BM_FramesAgainstRawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
