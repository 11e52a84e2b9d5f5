// The game controller's poll at the start of every entity frame: with no
// pad (the usual case: the reader only looks at its folder watch) and with
// four pads that each report a change every frame (reads, decoding, the
// shaping and 24 message sends). Reported, no target.
#include <benchmark/benchmark.h>
#include <fcntl.h>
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

namespace evdev = framework::platform::evdev;
using framework::platform::EvdevEvent;

// Makes a new, uniquely named folder and returns its path; the caller removes it. mkdtemp writes
// over the X's in place, so it needs the string's own mutable buffer.
std::string emptyDeviceFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvok-bench-pads-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

void BM_PollWithoutPads(benchmark::State& state) {
  const std::string folder = emptyDeviceFolder();
  std::shared_ptr<framework::Processing> processing = framework::Processing::create();
  {
    framework::input::XInputController controller(processing,
                                                  std::make_shared<framework::platform::EvdevPadReader>(folder));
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
  // Each pad is a pipe: the device gets the read end, and the write end stays here to play the
  // hardware. O_NONBLOCK makes a read from an emptied pipe return at once instead of hanging the
  // poll.
  for (int& writeEnd : writeEnds) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    framework::platform::EvdevPadDecoder decoder;
    for (std::uint16_t code : {evdev::kAbsX, evdev::kAbsY, evdev::kAbsRX, evdev::kAbsRY})
      decoder.setAxisRange(code, -32768, 32767);
    reader->adopt(std::make_unique<framework::platform::EvdevPadDevice>(ends[0], std::move(decoder), "pipe"));
    writeEnd = ends[1];
  }
  {
    framework::input::XInputController controller(processing, reader);
    std::int32_t x = 0;
    for (auto _ : state) {
      // Filling the pipes is left out of the measured time, so only the poll counts.
      state.PauseTiming();
      // x goes 0, 20000, -20000, 20000 and so on, and the button value follows as 1, 0, 1, so both
      // differ from the round before in every iteration.
      x = x == 20000 ? -20000 : 20000;
      std::array<EvdevEvent, 3> events{};
      events[0].type = evdev::kEvAbs;
      events[0].code = evdev::kAbsX;
      events[0].value = x;
      events[1].type = evdev::kEvKey;
      events[1].code = evdev::kBtnA;
      events[1].value = x > 0;
      // In evdev a SYN_REPORT closes the group of changes that belong together.
      events[2].type = evdev::kEvSyn;
      events[2].code = evdev::kSynReport;
      for (int writeEnd : writeEnds) {
        // A full pipe also ends the run here, because the write fails rather than waits.
        if (::write(writeEnd, events.data(), sizeof(events)) != static_cast<ssize_t>(sizeof(events))) std::abort();
      }
      state.ResumeTiming();
      controller.poll();
    }
  }
  // Closed only after the last poll, so no poll meets an end of file. The read ends were handed to
  // the devices and are not closed here.
  for (int writeEnd : writeEnds) ::close(writeEnd);
  processing->destroy();
  framework::Processing::releaseCreated();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PollFourChangingPads);

}  // namespace

BENCHMARK_MAIN();
