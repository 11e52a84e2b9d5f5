/*
 * Builds the status panel's three warning bars and drives their blinking between two colour sets.
 * The make functions only fill in a BlinkingBar and leave the widget alone; blinkBar then takes
 * the current time, compares the widget's progress with the threshold and passes the set that is
 * due to applyColours. The alerting flag and the two times in the struct carry the state between
 * calls, so a bar must be passed with the same struct on each frame.
 */
#include "game/gui/BlinkingBar.h"

#include <CEGUI/widgets/ProgressBar.h>

#include <cmath>

namespace grelk::gui {

namespace {

constexpr float kLowShare = 1.0f / 3.0f;
constexpr double kBlinkSeconds = 1.0;

// The skin's progress bar colour properties, in the order they are set.
constexpr const char* kColourProperties[5] = {"GS_DarkerThemeColour", "GS_LighterThemeColour", "GS_MainThemeColour",
                                              "GS_ShineColour", "GS_MainThemeGradientLeftToRight"};

BarColours colours(const char* darker, const char* lighter, const char* main, const char* shine,
                   const char* gradient) {
  // Values pair with property names by position alone, so the parameters must stay in the order of
  // kColourProperties.
  const char* values[5] = {darker, lighter, main, shine, gradient};
  BarColours set;
  for (std::size_t i = 0; i < set.size(); ++i) set[i] = {kColourProperties[i], values[i]};
  return set;
}

BlinkingBar makeBar(CEGUI::Window* widget, BarColours normal, BarColours alert) {
  BlinkingBar bar;
  bar.bar = widget;
  bar.threshold = kLowShare;
  bar.normalColours = std::move(normal);
  bar.alertColours = std::move(alert);
  bar.period = kBlinkSeconds;
  return bar;
}

// Energy and strength warn in red; their alert set is the same.
BarColours redAlert() {
  return colours("FF800000", "FFFF0101", "FFFF0000", "B0B0B0B0", "tl:00FF0000 tr:00FF0000 bl:00FF0000 br:00FF0000");
}

float progressOf(const CEGUI::Window* widget) {
  const auto* bar = dynamic_cast<const CEGUI::ProgressBar*>(widget);
  // A null widget, or one that is not a progress bar, counts as full, which is above the threshold
  // of a third, so it does not warn.
  return bar ? bar->getProgress() : 1.0f;
}

}  // namespace

BlinkingBar makeEnergyBar(CEGUI::Window* bar) {
  return makeBar(bar,
                 colours("FF000094", "FF0101FF", "FFDF5FC5", "B0FFFFFF",
                         "tl:00FFFFFF tr:FF0101FF bl:00FFFFFF br:FF0101FF"),
                 redAlert());
}

BlinkingBar makeHealthBar(CEGUI::Window* bar) {
  return makeBar(bar,
                 colours("FF009400", "FF01FF01", "FF5FDC5F", "B0FFFFFF",
                         "tl:00FFFFFF tr:FF01FF01 bl:00FFFFFF br:FF01FF01"),
                 colours("FF800000", "FF01FF01", "FF00FF00", "B0B0B0B0",
                         "tl:0000FF00 tr:0000FF00 bl:0000FF00 br:0000FF00"));
}

BlinkingBar makeStrengthBar(CEGUI::Window* bar) {
  return makeBar(bar,
                 colours("FF940000", "FFFF0101", "FFDC5F5F", "B0FFFFFF",
                         "tl:00FFFFFF tr:FFFF0101 bl:00FFFFFF br:FFFF0101"),
                 redAlert());
}

void applyColours(const BlinkingBar& bar, const BarColours& colours) {
  if (!bar.bar) return;
  // A look without one of the colours keeps its own instead of throwing on
  // the GUI worker (the toolkit's plain skins have none of them).
  for (const auto& [name, value] : colours)
    if (bar.bar->isPropertyPresent(name)) bar.bar->setProperty(name, value);
}

void blinkBar(BlinkingBar& bar, double now) {
  if (!bar.bar) return;
  if (bar.threshold > progressOf(bar.bar)) {
    // With a period of 1, the first low frame at 10.0 finds nextAlertTime 0, shows the alert
    // colours and sets nextNormalTime to 11.0, which also keeps the block below from firing in the
    // same frame. The first frame after 11.0 brings the normal colours back.
    if (now > bar.nextAlertTime && !bar.alerting) {
      bar.alerting = true;
      bar.nextAlertTime = now;
      bar.nextNormalTime = now + bar.period;
      applyColours(bar, bar.alertColours);
    }
    if (now > bar.nextNormalTime && bar.alerting) {
      bar.alerting = false;
      bar.nextNormalTime = now;
      bar.nextAlertTime = now + bar.period;
      applyColours(bar, bar.normalColours);
    }
    return;
  }
  // Both times at 0 mark a resting bar; leaving here avoids setting the normal colours again on
  // each frame.
  if (bar.nextAlertTime == 0.0 && bar.nextNormalTime == 0.0) return;
  bar.alerting = false;
  bar.nextAlertTime = 0.0;
  bar.nextNormalTime = 0.0;
  applyColours(bar, bar.normalColours);
}

float barProgress(double current, double maximum) {
  if (!(maximum > 0.0) || !std::isfinite(maximum) || !std::isfinite(current)) return 0.0f;
  // The share is not capped here: 150 of 100 gives 1.5.
  return static_cast<float>(current / maximum);
}

}  // namespace grelk::gui
