/*
 * Shapes raw axis readings by arithmetic alone, keeping no state between calls.
 */
#include "framework/input/StickShaping.h"

#include <cmath>

namespace framework::input {

namespace {

double signOf(double value) { return value >= 0.0 ? 1.0 : -1.0; }

}  // namespace

std::pair<double, double> applyStickDeadZone(double a, double b, double deadZone, double maximum) {
  if (a * a + b * b <= deadZone * deadZone) return {0.0, 0.0};
  const double half = deadZone * 0.5;
  // With dead zone 10000 and maximum 28000, a lone 19000 becomes 14000, then 14000 / 18000 or
  // about 0.78, and about 0.47 once cubed.
  auto offset = [half, maximum](double value) {
    if (value * value < half * half) return 0.0;
    if (value * value > maximum * maximum) return (maximum - half) * signOf(value);
    return value - signOf(value) * half;
  };
  // A maximum at or inside the dead zone leaves no range to scale into.
  if (maximum <= deadZone) return {0.0, 0.0};
  const double scale = 1.0 / (maximum - deadZone);
  double x = std::pow(scale * offset(a), 3.0);
  double y = std::pow(scale * offset(b), 3.0);
  const double lengthSquared = x * x + y * y;
  // The offset removes only half the dead zone while the scale allows for all of it, so 28000
  // gives about 1.28 before cubing. Dividing both by the length keeps the direction.
  if (lengthSquared > 1.0) {
    const double length = std::sqrt(lengthSquared);
    x /= length;
    y /= length;
  }
  return {x, y};
}

double applyAxisDeadZone(double value, double deadZone, double maximum) {
  if (value * value < deadZone * deadZone) return 0.0;
  if (value * value > maximum * maximum) return (maximum - deadZone) * signOf(value);
  return value - signOf(value) * deadZone;
}

}  // namespace framework::input
