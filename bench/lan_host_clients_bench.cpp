// The LAN host's cost per connected client: 16 joined clients on 127.0.0.1
// report their positions every 200 ms, as games do; the host (its real
// NetworkWorld over a real Processing, avatars included) reads, checks and
// decodes each report, moves that player's avatar and sends every player
// the position list on its pulse. Each iteration is one such 200 ms round;
// its time is the CPU time the host's threads spent in the round beyond an
// idle round (the pulse, the Processing's own frames), per client. The
// clients write and read on the benchmark's own thread, whose CPU time is
// taken out.
// Target: 16 clients take under 1 % of one core, that is under 125 µs of
// the host's CPU per client per report.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include "framework/Entity.h"
#include "framework/data/Buffer.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "framework/network/Packetizer.h"
#include "game/network/NetworkWorld.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
namespace msg = framework::messages;
using Clock = std::chrono::steady_clock;

constexpr auto kReportEvery = std::chrono::milliseconds(200);

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

std::vector<std::uint8_t> frameOf(const framework::network::NetworkMessage_base& message) {
  const auto frame = framework::network::Packetizer::packetize(message);
  return frame ? frame->bytes() : std::vector<std::uint8_t>();
}

// Reads whatever has arrived, without waiting.
void drain(tcp::socket& socket) {
  std::uint8_t chunk[4096];
  boost::system::error_code error;
  while (socket.available(error) > 0 && !error) socket.read_some(asio::buffer(chunk), error);
}

void BM_HostCostPerClient(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  processing->init();
  processing->start();
  grelk::LanHostOptions options;
  options.address = "127.0.0.1";
  options.port = 0;
  options.multicast = false;
  options.makeAvatar = [processing](const framework::Vector4d& position) {
    auto avatar = std::make_shared<framework::Entity>(position, processing);
    processing->addEntity(avatar);
    return avatar;
  };
  auto host = std::make_shared<grelk::NetworkWorld>(processing, options);
  host->onStartServer();
  const auto openBy = Clock::now() + std::chrono::seconds(30);
  while (!host->isOpen() && Clock::now() < openBy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!host->isOpen()) {
    state.SkipWithError("the host cannot open on 127.0.0.1");
    return;
  }

  asio::io_context context;
  std::vector<tcp::socket> sockets;
  for (int i = 0; i < clients; ++i) {
    sockets.emplace_back(context);
    sockets.back().connect(tcp::endpoint(asio::ip::address_v4::loopback(), host->getPort()));
    sockets.back().set_option(tcp::no_delay(true));
    asio::write(sockets.back(), asio::buffer(frameOf(msg::ConnectMessage("client" + std::to_string(i)))));
  }
  while (host->getJoinedCount() < static_cast<std::size_t>(clients) && Clock::now() < openBy) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (host->getJoinedCount() != static_cast<std::size_t>(clients)) {
    state.SkipWithError("the clients did not all join");
    return;
  }

  // What the host spends in a round when nobody reports.
  constexpr int kIdleRounds = 5;
  Clock::time_point round = Clock::now();
  const double idleProcess = processCpuSeconds();
  const double idleOwn = threadCpuSeconds();
  for (int idle = 0; idle < kIdleRounds; ++idle) {
    round += kReportEvery;
    std::this_thread::sleep_until(round);
    for (tcp::socket& socket : sockets) drain(socket);
  }
  const double idleRound = ((processCpuSeconds() - idleProcess) - (threadCpuSeconds() - idleOwn)) / kIdleRounds;

  double hostSeconds = 0.0;
  std::uint64_t reports = 0;
  for (auto _ : state) {
    const double processBefore = processCpuSeconds();
    const double ownBefore = threadCpuSeconds();
    const std::uint64_t handledBefore = host->getPacketsReceived();
    for (int i = 0; i < clients; ++i) {
      const framework::Vector4d position(10.0 + i, 20.0, static_cast<double>(reports % 1000), 1.0);
      asio::write(sockets[i], asio::buffer(frameOf(msg::PositionMessage(1.0, position))));
      ++reports;
    }
    // The round lasts 200 ms: the host handles the reports and sends its
    // lists in it; the clients read what came.
    round += kReportEvery;
    std::this_thread::sleep_until(round);
    for (tcp::socket& socket : sockets) drain(socket);
    if (host->getPacketsReceived() - handledBefore < static_cast<std::uint64_t>(clients)) {
      state.SkipWithError("the host did not handle a round's reports within the round");
      break;
    }
    const double spent =
        std::max(0.0, (processCpuSeconds() - processBefore) - (threadCpuSeconds() - ownBefore) - idleRound);
    hostSeconds += spent;
    state.SetIterationTime(spent / clients);
  }
  const double perReport = hostSeconds / static_cast<double>(reports);
  state.counters["host_us_per_client_report"] = perReport * 1e6;
  state.counters["core_share_percent"] = hostSeconds / (state.iterations() * 0.2) * 100.0;
  state.counters["idle_us_per_round"] = idleRound * 1e6;
  state.counters["target_us_per_client_report"] = 125.0;
  for (tcp::socket& socket : sockets) socket.close();
  host->stop();
  host.reset();
  processing->stop();
  processing->destroy();
  framework::Processing::releaseCreated();
}
BENCHMARK(BM_HostCostPerClient)->Arg(16)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
