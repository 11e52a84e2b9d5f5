#include "game/player/hints/HintTimers.h"

#include <cmath>
#include <limits>

#include "framework/Clock.h"

namespace grelk::hints {

namespace hint_timers {

// Truncated toward zero and held inside 32 bits (a damaged clock reading
// or a very old stamp must not make the cast undefined).
std::int64_t wholeUnits(double span) {
  if (std::isnan(span)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  if (span >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (span <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int64_t>(std::trunc(span));
}

}  // namespace hint_timers

double now() { return framework::getElapsedSeconds(); }

bool wholeSecondsExceed(double stamp, std::int32_t limit) { return hint_timers::wholeUnits(now() - stamp) > limit; }

bool wholeMillisecondsExceed(double stamp, std::int32_t limit) {
  return hint_timers::wholeUnits((now() - stamp) * 1000.0) > limit;
}

}  // namespace grelk::hints
