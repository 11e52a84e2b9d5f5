#pragma once
// How raw stick and trigger readings become the values receivers get: a
// radial dead zone, a per-axis offset of half the dead zone, a clamp, a
// cubic response for fine control near the centre, and a pair longer than
// 1 brought back to length 1.
#include <utility>

namespace framework::input {

// Thumb sticks: raw -32768..32767, shaped -1..1.
constexpr double kStickDeadZone = 10000.0;
constexpr double kStickMaximum = 28000.0;
// Triggers: raw 0..255, shaped 0..1.
constexpr double kTriggerDeadZone = 10.0;
constexpr double kTriggerMaximum = 255.0;

// The shaped pair (x, y) of two raw axis values.
std::pair<double, double> applyStickDeadZone(double a, double b, double deadZone, double maximum);

// One axis on its own: 0 inside the dead zone, (maximum - dead zone) with
// the value's sign beyond the maximum, else moved toward 0 by the dead
// zone. Neither scaled nor cubed.
double applyAxisDeadZone(double value, double deadZone, double maximum);

}  // namespace framework::input
