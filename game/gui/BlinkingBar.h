#pragma once
// A progress bar of the status panel that warns while its value is low: as
// long as its progress is below the threshold it spends one period in its
// alert colours, then one in its normal colours, and so on, starting with
// the alert colours; once the value is back at the threshold or above, the
// normal colours return once and the bar rests.
//
// The colours are five properties of the skin's progress bar. GUI worker
// only: blinkBar reads the bar's progress and sets its properties.
#include <array>
#include <string>
#include <utility>

namespace CEGUI {
class Window;
}

namespace grelk::gui {

// (property name, value) for each of the skin's five bar colours, in the
// order they are set.
using BarColours = std::array<std::pair<std::string, std::string>, 5>;

struct BlinkingBar {
  CEGUI::Window* bar = nullptr;
  float threshold = 0.0f;
  BarColours normalColours;
  BarColours alertColours;
  double period = 0.0;           // seconds per phase
  double nextAlertTime = 0.0;    // 0 while idle
  double nextNormalTime = 0.0;   // 0 while idle
  bool alerting = false;
};

// The three bars of the panel, each with its colour sets, a period of one
// second and a threshold of a third.
BlinkingBar makeEnergyBar(CEGUI::Window* bar);
BlinkingBar makeHealthBar(CEGUI::Window* bar);
BlinkingBar makeStrengthBar(CEGUI::Window* bar);

// One frame of the bar at `now` (seconds on the program clock).
void blinkBar(BlinkingBar& bar, double now);
void applyColours(const BlinkingBar& bar, const BarColours& colours);

// The bar's share for current of maximum; a maximum that is 0 (or not a
// number) shows an empty bar instead of dividing by it.
float barProgress(double current, double maximum);

}  // namespace grelk::gui
