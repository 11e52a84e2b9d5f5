// The labels of the head-up display (experience, speed, tutorial texts),
// its mouse mode, and the display hidden for recording ("videocapture").
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/gui/TextTable.h"
#include "game/gui/dragdrop/InventoryItem.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/messages/HelpTextMessage.h"
#include "gui/HudFixture.h"

namespace {

using grelk::gui::InventoryWindow;
using guitest::filled;
namespace msg = framework::messages;

class HudLabels : public guitest::HudFixture {
 protected:
  void TearDown() override {
    // A failed language case leaves no other test in Russian.
    if (window) onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
    HudFixture::TearDown();
  }
  void start() {
    window = startHud();
    ASSERT_NE(window, nullptr);
  }
  std::string text(CEGUI::Window* (InventoryWindow::*label)() const) {
    std::string seen;
    onGui([&] { seen = (window.get()->*label)()->getText().c_str(); });
    return seen;
  }
  // The tutorial label's text and height, or "detached".
  std::pair<std::string, float> helpLabel() {
    std::pair<std::string, float> seen{"detached", 0.0f};
    onGui([&] {
      CEGUI::Window* label = window->getHelpTextLabel();
      if (label->getParent() == window->getRootWindow())
        seen = {label->getText().c_str(), label->getSize().d_height.d_scale};
    });
    return seen;
  }

  std::shared_ptr<InventoryWindow> window;
};

TEST_F(HudLabels, ExperienceAndSpeedFollowTheirReports) {
  start();
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "XP: 0");
  EXPECT_EQ(text(&InventoryWindow::getSpeedLabel), "0.0");
  processing->send(msg::ExperienceTotalMessage(7));
  processing->send(msg::SpeedReportMessage(3.46, 10.0));
  settle();
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "XP:  7");
  EXPECT_EQ(text(&InventoryWindow::getSpeedLabel), "3.5");
  processing->send(msg::ExperienceTotalMessage(1234));
  settle();
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "XP: 1234");
}

TEST_F(HudLabels, TheExperienceLabelFollowsALanguageSwitchAtOnceWithItsTotal) {
  start();
  processing->send(msg::ExperienceTotalMessage(42));
  settle();
  onGui([] { grelk::setLanguage(grelk::kLanguageRussianText); });
  settle();
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "Опыт: 42");
  onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
  settle();
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "XP: 42");
}

// A hint is the same hint in the other language: its text id's row is
// turned into the other language's row, anything else it carries stays.
TEST_F(HudLabels, ShownHintsFollowALanguageSwitchAtOnceWithWhatTheyCarry) {
  using grelk::textRow;
  const std::int32_t english = grelk::kLanguageEnglishText;
  const std::int32_t russian = grelk::kLanguageRussianText;
  struct Case {
    std::int32_t key;
    std::string inEnglish;
    std::string inRussian;
  };
  const std::string startHint = textRow(grelk::TEXT_HINT_START, english);
  const std::string energy = textRow(grelk::TEXT_HINT_ENERGY, english);
  const std::string fly = textRow(grelk::TEXT_HINT_FLY, english);
  const Case cases[] = {
      // The hint's text alone.
      {grelk::TEXT_HINT_START, startHint, textRow(grelk::TEXT_HINT_START, russian)},
      // With numeric content after it.
      {grelk::TEXT_HINT_ENERGY, energy + " 17 %", std::string(textRow(grelk::TEXT_HINT_ENERGY, russian)) + " 17 %"},
      // With typed content before it.
      {grelk::TEXT_HINT_FLY, "Ada: " + fly, std::string("Ada: ") + textRow(grelk::TEXT_HINT_FLY, russian)},
      // A text without its id's row (the key names the exit button): kept.
      {grelk::TEXT_EXIT, "42 / 7", "42 / 7"},
  };
  start();
  // The label stacks the hints in key order.
  std::map<std::int32_t, std::string> inEnglish;
  std::map<std::int32_t, std::string> inRussian;
  for (const Case& c : cases) {
    processing->send(msg::ShowHintMessage(c.key, c.inEnglish));
    inEnglish[c.key] = c.inEnglish;
    inRussian[c.key] = c.inRussian;
  }
  const auto stacked = [](const std::map<std::int32_t, std::string>& hints) {
    std::string all;
    for (const auto& [key, hint] : hints) all += hint + "\n";
    return all;
  };
  const std::string allEnglish = stacked(inEnglish);
  settle();
  ASSERT_EQ(helpLabel().first, allEnglish);
  std::string shown;
  onGui([&] {
    grelk::setLanguage(russian);
    // At once: within the switch itself.
    shown = window->getHelpTextLabel()->getText().c_str();
  });
  EXPECT_EQ(shown, stacked(inRussian));
  EXPECT_EQ(helpLabel().first, stacked(inRussian));

  // A hint made in English just before the switch and arriving after it
  // shows in the chosen language too.
  const grelk::Texts late = grelk::TEXT_HINT_OPEN_INVENTORY;
  processing->send(msg::ShowHintMessage(late, textRow(late, english)));
  settle();
  std::map<std::int32_t, std::string> withLate = inRussian;
  withLate[late] = textRow(late, russian);
  EXPECT_EQ(helpLabel().first, stacked(withLate));
  processing->send(msg::WithdrawHintMessage(late, ""));
  settle();

  onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
  EXPECT_EQ(helpLabel().first, allEnglish) << "and back";
}

TEST_F(HudLabels, TutorialTextsStackInKeyOrderAndTheLabelGoesWithTheLast) {
  start();
  EXPECT_EQ(helpLabel().first, "detached");
  const std::string longText(65, 'a'), shortText(10, 'b');
  processing->send(msg::ShowHintMessage(7, shortText));
  processing->send(msg::ShowHintMessage(2, longText));
  settle();
  auto seen = helpLabel();
  EXPECT_EQ(seen.first, longText + "\n" + shortText + "\n");
  EXPECT_NEAR(seen.second, 0.11f, 1e-6);  // 3 + 1 lines

  // Sent again under a shown key: the text changes, its place stays.
  processing->send(msg::ShowHintMessage(2, "c"));
  settle();
  EXPECT_EQ(helpLabel().first, "c\n" + shortText + "\n");

  processing->send(msg::WithdrawHintMessage(2, ""));
  processing->send(msg::WithdrawHintMessage(99, ""));  // never shown: ignored
  processing->send(msg::WithdrawHintMessage(7, ""));
  settle();
  EXPECT_EQ(helpLabel().first, "detached");
  processing->send(msg::ShowHintMessage(1, shortText));
  settle();
  seen = helpLabel();
  EXPECT_EQ(seen.first, shortText + "\n");
  EXPECT_NEAR(seen.second, 0.035f, 1e-6);
}

TEST_F(HudLabels, ShownTheMouseSteersTheViewHiddenTheCursorComesBack) {
  start();
  ASSERT_FALSE(cursorModes().empty());
  EXPECT_EQ(cursorModes().back(), std::make_pair(false, true));  // {cursor shown, mouse look}
  window->hide();
  settle();
  EXPECT_EQ(cursorModes().back(), std::make_pair(true, false));
  EXPECT_EQ(mouseMode(), std::make_pair(true, false));
  window->show();
  settle();
  EXPECT_EQ(cursorModes().back(), std::make_pair(false, true));
  EXPECT_EQ(mouseMode(), std::make_pair(false, true));
}

TEST_F(HudLabels, UnderVideoCaptureNothingShowsAndTheHandlersStillRun) {
  videoCapture = true;
  start();
  reader->setSlots({filled(1, 2), filled(2, 3)});
  announce();
  processing->send(msg::ExperienceTotalMessage(5));
  settle();
  onGui([&] {
    EXPECT_FLOAT_EQ(window->getRootWindow()->getAlpha(), 0.0f);
    EXPECT_EQ(window->getReceiver()->gridWidth(), 0);
    for (std::size_t i = 0; i < 2; ++i) {
      const auto& view = window->getSlotViews()[i];
      ASSERT_NE(view.itemWidget, nullptr);
      EXPECT_EQ(view.itemWidget->getParent(), nullptr);  // never placed
      EXPECT_EQ(view.shownCount, i + 2);
    }
  });
  EXPECT_EQ(text(&InventoryWindow::getExperienceLabel), "XP:  5");
}

}  // namespace
