// The status panel of the head-up display: the buddies line and the three
// bars with their values, the blinking of a low bar on the program clock,
// an empty bar for a maximum of 0, and every widget change made on the GUI
// worker whatever thread the report came from.
#include <gtest/gtest.h>

#include <thread>

#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/EnergyWidget.h"
#include "game/gui/TextTable.h"
#include "gui/HudFixture.h"
#include "support/ManualClock.h"

namespace {

using grelk::gui::BlinkingBar;
using grelk::gui::InventoryWindow;

class StatusPanel : public guitest::HudFixture {
 protected:
  void SetUp() override {
    // The base is set up before the display starts. A failed assertion in SetUp keeps the test's
    // body from running, so the tests can use the window without checking it for null.
    HudFixture::SetUp();
    window = startHud();
    ASSERT_NE(window, nullptr);
  }

  float progress(const BlinkingBar& (InventoryWindow::*bar)() const) {
    // A real progress is never negative, so -1 cannot be mistaken for an empty bar. The local is
    // returned right after onGui, which therefore has to finish the lambda before it comes back.
    float value = -1.0f;
    onGui([&] { value = static_cast<CEGUI::ProgressBar*>((window.get()->*bar)().bar)->getProgress(); });
    return value;
  }
  // Takes the accessor as a member pointer, like progress, so one helper serves all three bars.
  // The colour comes back as property text, and comparisons depend on its exact spelling.
  std::string mainColour(const BlinkingBar& (InventoryWindow::*bar)() const) {
    std::string colour;
    onGui([&] { colour = (window.get()->*bar)().bar->getProperty("GS_MainThemeColour").c_str(); });
    return colour;
  }
  // One entity frame of the window, then its queued widget work.
  void frame() {
    window->update();
    settle();
  }

  std::shared_ptr<InventoryWindow> window;
};

TEST_F(StatusPanel, FourLinesShareThePanelAndTheReportsFillThem) {
  onGui([&] {
    const auto& lines = window->getEnergyWidget()->getLines();
    // A failed assertion inside the lambda leaves only the lambda; the test itself goes on after
    // onGui.
    ASSERT_EQ(lines.size(), 4u);
    // The tops are 0.2 apart, the same as the height of each value, so the four lines fill the
    // panel from 0.1 to 0.9 without overlapping.
    const float tops[] = {0.1f, 0.3f, 0.5f, 0.7f};
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_FLOAT_EQ(lines[i]->label->getPosition().d_x.d_scale, 0.02f);
      EXPECT_FLOAT_EQ(lines[i]->label->getPosition().d_y.d_scale, tops[i]);
      EXPECT_FLOAT_EQ(lines[i]->value->getSize().d_height.d_scale, 0.2f);
    }
    EXPECT_EQ(std::string(lines[0]->label->getText().c_str()), "Buddies");
    EXPECT_EQ(std::string(lines[3]->label->getText().c_str()), "Strength");
  });
  processing->send(grelk::BuddyNumberMessage(3));
  // The fuel report feeds the energy bar: 20 of 100 gives 0.2, beside 0.75 for health and 0.5 for
  // strength. Three different fractions would reveal a report that reached the wrong bar.
  processing->send(framework::messages::PlayerFuelMessage(20.0, 100.0));
  processing->send(framework::messages::PlayerHealthMessage(75.0, 100.0));
  processing->send(framework::messages::PlayerStrengthMessage(5.0, 10.0));
  settle();
  std::string buddies;
  onGui([&] { buddies = window->getBuddiesLabel()->getText().c_str(); });
  EXPECT_EQ(buddies, "3");
  EXPECT_FLOAT_EQ(progress(&InventoryWindow::getEnergyBar), 0.2f);
  EXPECT_FLOAT_EQ(progress(&InventoryWindow::getHealthBar), 0.75f);
  EXPECT_FLOAT_EQ(progress(&InventoryWindow::getStrengthBar), 0.5f);
}

TEST_F(StatusPanel, EveryLabelIsShownWholeInBothLanguages) {
  onGui([&] {
    // English comes last, so the loop leaves the language in which other tests here expect their
    // texts, such as "Buddies".
    for (const std::int32_t language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
      grelk::setLanguage(language);
      for (const auto& line : window->getEnergyWidget()->getLines()) {
        const CEGUI::Font* font = line->label->getFont();
        ASSERT_NE(font, nullptr);
        EXPECT_LE(font->getTextExtent(line->label->getText()), line->label->getPixelSize().d_width)
            << line->label->getText().c_str() << " at " << line->label->getPixelSize().d_width << " pixels";
      }
    }
  });
}

TEST_F(StatusPanel, AMaximumOfZeroShowsAnEmptyBar) {
  // The bar is first brought to a half, so the zero read later must come from the second report
  // and not from a bar that never moved.
  processing->send(framework::messages::PlayerHealthMessage(50.0, 100.0));
  settle();
  ASSERT_FLOAT_EQ(progress(&InventoryWindow::getHealthBar), 0.5f);
  processing->send(framework::messages::PlayerHealthMessage(50.0, 0.0));
  settle();
  EXPECT_FLOAT_EQ(progress(&InventoryWindow::getHealthBar), 0.0f);
}

TEST_F(StatusPanel, ALowBarBlinksOneSecondInEachColourUntilItRecovers) {
  testsupport::ManualClock clock;
  clock.set(100.0);
  // Health stays full, so only the energy bar blinks.
  processing->send(framework::messages::PlayerHealthMessage(100.0, 100.0));
  processing->send(framework::messages::PlayerStrengthMessage(100.0, 100.0));
  processing->send(framework::messages::PlayerFuelMessage(20.0, 100.0));
  settle();
  // Read before the blinking starts and compared again after the steps, to show that the full
  // health bar kept its colour while the energy bar changed.
  const std::string skin = mainColour(&InventoryWindow::getHealthBar);
  const std::string alert = "FFFF0000", normal = "FFDF5FC5";

  struct Step {
    double at;
    const char* expected;  // the energy bar's main colour after the frame
  };
  // The steps fit phases counted from the frame that switched the colour. Normal seen at 101.6
  // still holds at 102.0 and has given way by 102.7; that alert lasts to 103.7, so it still shows
  // at 103.5. Fixed one-second slots from 100.0 would make 103.5 normal.
  const Step steps[] = {{100.5, "alert"}, {101.0, "alert"}, {101.6, "normal"}, {102.0, "normal"},
                        {102.7, "alert"}, {103.5, "alert"}};
  for (const Step& step : steps) {
    clock.set(step.at);
    frame();
    EXPECT_EQ(mainColour(&InventoryWindow::getEnergyBar), std::string(step.expected) == "alert" ? alert : normal)
        << "at " << step.at;
  }
  EXPECT_EQ(mainColour(&InventoryWindow::getHealthBar), skin);

  // Back at a third or more in the middle of an alert phase: the normal
  // colours at once, then rest.
  processing->send(framework::messages::PlayerFuelMessage(34.0, 100.0));
  // 34 of 100 is just above a third, and 103.6 is still inside the alert begun at 102.7, so only
  // the recovery can explain the normal colour.
  clock.set(103.6);
  frame();
  EXPECT_EQ(mainColour(&InventoryWindow::getEnergyBar), normal);
  onGui([&] {
    const BlinkingBar& bar = window->getEnergyBar();
    EXPECT_FALSE(bar.alerting);
    // At rest both times are 0.0, which the clock, started at 100, never shows in this test.
    EXPECT_EQ(bar.nextAlertTime, 0.0);
    EXPECT_EQ(bar.nextNormalTime, 0.0);
  });
  // Several phases later a bar still set to blink would have turned red again.
  clock.set(110.0);
  frame();
  EXPECT_EQ(mainColour(&InventoryWindow::getEnergyBar), normal);
}

TEST_F(StatusPanel, EveryWidgetChangeRunsOnTheGuiWorker) {
  // Shared with the toolkit's subscriptions, which outlive this test's body.
  const auto changes = std::make_shared<std::atomic<int>>(0), offGui = std::make_shared<std::atomic<int>>(0);
  onGui([&] {
    // The captures are copies, the worker included, so a late event touches neither the test's
    // locals nor the fixture.
    const auto count = [changes, offGui, worker = guiWorker](const CEGUI::EventArgs&) {
      ++*changes;
      // The toolkit fires these events on the thread that makes the change, so the check shows
      // which thread touched the widget.
      if (!worker->isCurrentThread()) ++*offGui;
      return true;
    };
    window->getBuddiesLabel()->subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(count));
    window->getSpeedLabel()->subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(count));
    window->getExperienceLabel()->subscribeEvent(CEGUI::Window::EventTextChanged, CEGUI::Event::Subscriber(count));
    for (const BlinkingBar* bar : {&window->getEnergyBar(), &window->getHealthBar(), &window->getStrengthBar()}) {
      bar->bar->subscribeEvent(CEGUI::ProgressBar::EventProgressChanged, CEGUI::Event::Subscriber(count));
    }
  });
  testsupport::ManualClock clock;
  clock.set(50.0);
  // Reports from a thread of their own, as the player's components send
  // them, with frames on another (the entity worker's part).
  std::thread reports([this] {
    for (int i = 1; i <= 20; ++i) {
      processing->send(grelk::BuddyNumberMessage(i));
      processing->send(framework::messages::SpeedReportMessage(i * 0.5, 10.0));
      processing->send(framework::messages::ExperienceTotalMessage(i));
      // Odd rounds report 10 of 100 and even ones 90, so the energy bar keeps crossing the third
      // at which blinking starts and stops while frames run. Strength always reports a maximum of
      // 0.
      processing->send(framework::messages::PlayerFuelMessage(i % 2 ? 10.0 : 90.0, 100.0));
      processing->send(framework::messages::PlayerHealthMessage(i % 3 ? 10.0 : 90.0, 100.0));
      processing->send(framework::messages::PlayerStrengthMessage(i, 0.0));
    }
  });
  std::thread frames([this, &clock] {
    for (int i = 0; i < 20; ++i) {
      // Twenty steps of 0.7 carry the clock from 50 to 64, enough for blink phases to change while
      // reports arrive.
      clock.advance(0.7);
      window->update();
    }
  });
  // Both threads must end before settle, or they could still queue widget work after it. The joins
  // also keep the clock and the fixture alive for as long as the threads use them.
  reports.join();
  frames.join();
  settle();
  // Without any counted change, the zero below would prove nothing.
  EXPECT_GT(changes->load(), 0);
  EXPECT_EQ(offGui->load(), 0);
  std::string buddies, speed;
  onGui([&] {
    buddies = window->getBuddiesLabel()->getText().c_str();
    speed = window->getSpeedLabel()->getText().c_str();
  });
  // One thread sends the reports in order, so the last round stays on show: 20 buddies and a speed
  // of 20 x 0.5, written as "10.0".
  EXPECT_EQ(buddies, "20");
  EXPECT_EQ(speed, "10.0");
}

}  // namespace
