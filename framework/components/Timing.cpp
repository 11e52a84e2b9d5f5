#include "framework/components/Timing.h"

#include <cmath>
#include <limits>

namespace framework::component {
namespace {

// A difference of two clock readings that is a whole number of units in
// decimal (0.201 s) may come out a hair short in binary (200.99999999997
// ms) and would lose a unit to the truncation; a nanosecond's grace keeps
// it whole without counting any real fraction as a unit.
constexpr double kGraceMilliseconds = 1e-6;

std::int32_t truncateSaturated(double units) {
  if (std::isnan(units)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
  if (units >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (units <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(units);
}

double withGrace(double units, double grace) { return units >= 0.0 ? units + grace : units - grace; }

}  // namespace

std::int32_t wholeMillisecondsBetween(double since, double now) {
  return truncateSaturated(withGrace((now - since) * 1000.0, kGraceMilliseconds));
}

std::int32_t wholeSecondsBetween(double since, double now) {
  return truncateSaturated(withGrace(now - since, kGraceMilliseconds / 1000.0));
}

}  // namespace framework::component
