// The game controller's poll at the start of every entity frame: with no
// pad (the usual case: the reader only looks at its folder watch) and with
// four pads that each report a change every frame (reads, decoding, the
// shaping and 24 message sends). Reported, no target.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/Processing.h"
#include "framework/input/XInputController.h"
#include "framework/platform/EvdevPadReader.h"

namespace {

std::string emptyDeviceFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvok-bench-pads-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void BM_PollWithoutPads(benchmark::State& state) {
  const std::string folder = emptyDeviceFolder();
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  {
    framework::input::XInputController controller(
        processing, std::make_shared<framework::platform::EvdevPadReader>(folder));
    for (auto _ : state) controller.poll();
  }
  processing->destroy();
  framework::Processing::releaseCreated();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PollWithoutPads);

void BM_PollFourChangingPads(benchmark::State& state) {
  const std::string folder = emptyDeviceFolder();
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  auto reader = std::make_shared<framework::platform::EvdevPadReader>(folder);
  std::array<int, 4> writeEnds{};
  for (int& writeEnd : writeEnds) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    framework::platform::EvdevPadDecoder decoder;
    for (std::uint16_t code : {ABS_X, ABS_Y, ABS_RX, ABS_RY}) decoder.setAxisRange(code, -32768, 32767);
    reader->adopt(std::make_unique<framework::platform::EvdevPadDevice>(ends[0], std::move(decoder), "pipe"));
    writeEnd = ends[1];
  }
  {
    framework::input::XInputController controller(processing, reader);
    std::int32_t x = 0;
    for (auto _ : state) {
      state.PauseTiming();
      x = x == 20000 ? -20000 : 20000;
      std::array<input_event, 3> events{};
      events[0].type = EV_ABS; events[0].code = ABS_X; events[0].value = x;
      events[1].type = EV_KEY; events[1].code = BTN_A; events[1].value = x > 0;
      events[2].type = EV_SYN; events[2].code = SYN_REPORT;
      for (int writeEnd : writeEnds) {
        if (::write(writeEnd, events.data(), sizeof(events)) != static_cast<ssize_t>(sizeof(events))) std::abort();
      }
      state.ResumeTiming();
      controller.poll();
    }
  }
  for (int writeEnd : writeEnds) ::close(writeEnd);
  processing->destroy();
  framework::Processing::releaseCreated();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PollFourChangingPads);

}  // namespace

BENCHMARK_MAIN();
