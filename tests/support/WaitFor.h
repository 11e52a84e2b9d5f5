#pragma once
// Waiting for a condition that another thread makes true. The limit only
// turns a hang into a failure: it is long enough for the sanitizer builds
// with several test programs side by side on a busy two-core machine, so a
// test that passes never depends on how fast the machine is.
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// How long a test waits for something that must happen, by default.
constexpr std::chrono::milliseconds kPatience{120000};

// Polls the condition until it holds (true) or the limit has passed (false).
// The pause between two looks grows from 1 to 20 ms: a condition that holds
// soon is seen at once, and a long wait does not flood the threads it asks
// (many conditions post a question to a worker) while they do the work.
inline bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::chrono::milliseconds pause(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testsupport
