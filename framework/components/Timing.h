#pragma once
// The time tests of the behaviour components. Timers are seconds on the
// program clock; an interval test counts whole milliseconds (or whole
// seconds for long rests and ages) and compares strictly, so "more than
// 200 ms" holds from 201 whole milliseconds on.
#include <cstdint>

namespace framework::component {

// (now - since) in whole milliseconds, truncated toward zero to 32 bits.
// Saturates instead of overflowing when the two readings are far apart, and
// gives 0 for readings that are not numbers.
std::int32_t wholeMillisecondsBetween(double since, double now);
// (now - since) in whole seconds, by the same rules.
std::int32_t wholeSecondsBetween(double since, double now);

// More than limit whole milliseconds have passed since the stamp.
inline bool moreThanMilliseconds(double since, double now, std::int32_t limit) {
  return wholeMillisecondsBetween(since, now) > limit;
}

}  // namespace framework::component
