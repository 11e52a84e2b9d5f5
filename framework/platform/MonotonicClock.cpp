/*
 * Reads the steady clock as fractional seconds; only differences between readings mean anything.
 */
#include "framework/platform/MonotonicClock.h"

#include <chrono>

namespace framework::platform {
double monotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace framework::platform
