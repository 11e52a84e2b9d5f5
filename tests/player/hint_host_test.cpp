// The hint host: a new game's Continue adds the eight tutorial hints once,
// and every experience gain floats over the HUD in red for two seconds, the
// window work done on the GUI thread with the toolkit's null renderer. A
// stopped host takes its window with it, on the GUI thread.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/Worker.h"
#include "framework/messages/catalogue/ExperienceMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "game/gui/ExperienceTextDisplay.h"
#include "game/gui/ExperienceTextWindow.h"
#include "game/gui/GuiContext.h"
#include "game/player/hints/HelpTextComponent.h"
#include "game/player/hints/HelpTextCraftingComponent.h"
#include "game/player/hints/HelpTextEnergyComponent.h"
#include "game/player/hints/HelpTextExperienceMenuComponent.h"
#include "game/player/hints/HelpTextFlyComponent.h"
#include "game/player/hints/HelpTextFullInventoryComponent.h"
#include "game/player/hints/HelpTextOpenInventoryComponent.h"
#include "game/player/hints/HelpTextPlantTreesComponent.h"
#include "game/player/hints/HelpTextStartComponent.h"
#include "gui/NullToolkit.h"
#include "player/HintTestSupport.h"

namespace {

using framework::messages::AddExperienceMessage;
using framework::messages::StoryContinuedMessage;
using grelk::ExperienceTextWindow;
using grelk::gui::ExperienceTextDisplay;
using grelk::HelpTextComponent;

class HintHost : public hinttest::HintFixture {
 protected:
  void SetUp() override {
    HintFixture::SetUp();
    guitest::nullToolkitWithVanilla();
    guiWorker = std::make_shared<framework::Worker>(std::string("HintGuiTest"));
    guiWorker->start();
    onGui([this] { hudRoot = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow"); });
    gui = std::make_shared<grelk::gui::GuiContext>(guiWorker, hudRoot, [] { return CEGUI::Sizef(1280.0f, 720.0f); });
  }
  void TearDown() override {
    HintFixture::TearDown();
    onGui([this] {
      if (hudRoot) CEGUI::WindowManager::getSingleton().destroyWindow(hudRoot);
    });
    guiWorker->stopAndJoin();
    grelk::gui::setGuiContext(nullptr);
    grelk::setExperienceDisplayMaker(makerBefore);
  }
  void dropHandles() override {
    host.reset();
    gui.reset();
    HintFixture::dropHandles();
  }

  // A host handed a maker on the context; none: the process's maker.
  void addHost(std::shared_ptr<grelk::gui::GuiContext> context) {
    host = std::make_shared<HelpTextComponent>(
        player, context ? ExperienceTextDisplay::makerFor(std::move(context)) : grelk::ExperienceDisplayMaker());
    player->addComponent(host);
    addEntity(player);
  }
  // The window of the host's display, once a new game has made it.
  std::shared_ptr<ExperienceTextWindow> experienceText() const {
    const auto display = std::dynamic_pointer_cast<ExperienceTextDisplay>(host->getExperienceDisplay());
    return display ? display->getWindow() : nullptr;
  }
  // Runs the call on the GUI thread and waits for it: everything queued
  // there before has run as well.
  void onGui(const framework::Worker::Call& call) { ASSERT_TRUE(guiWorker->invokeAndWait(call)); }
  void gain(std::int32_t points) {
    player->sendMessage(AddExperienceMessage(points));
    onGui([] {});
  }
  // One entity frame at kStart + seconds and the GUI work it queued.
  void frameAndGuiAt(double seconds) {
    frameAt(seconds);
    onGui([] {});
  }
  // What the GUI thread sees of the experience text.
  struct Seen {
    bool exists = false;
    bool attached = false;
    std::string text;
  };
  Seen seen() {
    Seen s;
    const auto text = experienceText();
    onGui([&] {
      CEGUI::Window* window = text ? text->getWindow() : nullptr;
      s.exists = window != nullptr;
      if (!window) return;
      s.attached = window->getParent() == hudRoot && hudRoot->isChild(window);
      s.text = window->getText().c_str();
    });
    return s;
  }
  std::vector<std::string> hintKinds() const {
    std::vector<std::string> kinds;
    for (const auto& component : player->getComponents())
      if (component != host) kinds.push_back(typeid(*component).name());
    return kinds;
  }

  std::shared_ptr<framework::Worker> guiWorker;
  CEGUI::Window* hudRoot = nullptr;
  std::shared_ptr<grelk::gui::GuiContext> gui;
  std::shared_ptr<HelpTextComponent> host;
  // The process's maker as the test found it.
  const grelk::ExperienceDisplayMaker makerBefore = grelk::setExperienceDisplayMaker(nullptr);
};

template <class... Hints>
std::vector<std::string> kindsOf() {
  return {typeid(Hints).name()...};
}

TEST_F(HintHost, ContinueAddsTheEightHintsInTheirOrderOnce) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  frame();
  const auto expected = kindsOf<grelk::HelpTextFlyComponent, grelk::HelpTextCraftingComponent,
                                grelk::HelpTextPlantTreesComponent, grelk::HelpTextExperienceMenuComponent,
                                grelk::HelpTextFullInventoryComponent, grelk::HelpTextEnergyComponent,
                                grelk::HelpTextOpenInventoryComponent, grelk::HelpTextStartComponent>();
  EXPECT_EQ(hintKinds(), expected);
  toBus(StoryContinuedMessage());
  frame();
  EXPECT_EQ(hintKinds(), expected) << "a second Continue adds no second set";
}

TEST_F(HintHost, ALoadedGameHearsNoContinueAndShowsNoHintsAndNoExperience) {
  addHost(gui);
  gain(12);
  frame();
  EXPECT_TRUE(hintKinds().empty());
  EXPECT_EQ(experienceText(), nullptr);
  EXPECT_EQ(shownCount(), 0u);
}

TEST_F(HintHost, TheTextWindowIsRedCentredAQuarterDownAndNotYetAttached) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  onGui([] {});
  const auto text = experienceText();
  ASSERT_NE(text, nullptr);
  onGui([&] {
    CEGUI::Window* window = text->getWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getType(), "Vanilla/StaticText");
    const CEGUI::URect area = window->getArea();
    // 1280 x 720: an eighth of the width, centred; the top at a quarter.
    EXPECT_EQ(area.d_min.d_x, CEGUI::UDim(0.0f, 560.0f));
    EXPECT_EQ(area.d_min.d_y, CEGUI::UDim(0.0f, 180.0f));
    EXPECT_EQ(window->getSize(), CEGUI::USize(CEGUI::UDim(0.0f, 160.0f), CEGUI::UDim(0.0f, 75.0f)));
    EXPECT_EQ(window->getProperty("TextColours"), "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000");
    EXPECT_EQ(window->getProperty("HorzFormatting"), "WordWrapCentreAligned");
    EXPECT_EQ(window->getProperty("VertFormatting"), "CentreAligned");
    EXPECT_EQ(window->getProperty("BackgroundEnabled"), "false");
    EXPECT_EQ(window->getProperty("FrameEnabled"), "false");
    EXPECT_EQ(window->getParent(), nullptr);
  });
}

TEST_F(HintHost, AGainShowsAtTheNextFrameAndGoesTwoSecondsAfterIt) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(12);
  Seen s = seen();
  EXPECT_EQ(s.text, "+ 12 XP");
  EXPECT_FALSE(s.attached) << "pending until the next frame";
  frameAndGuiAt(1.0);
  EXPECT_TRUE(seen().attached);
  frameAndGuiAt(2.999);
  EXPECT_TRUE(seen().attached) << "1.999 s after it was attached";
  frameAndGuiAt(3.0);
  s = seen();
  EXPECT_FALSE(s.attached);
  EXPECT_FALSE(experienceText()->isPending());
}

TEST_F(HintHost, GainsWithinTwoSecondsPileUpAndTheNextAloneStartsAfresh) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(5);
  frameAndGuiAt(1.0);
  clock.set(kStart + 2.0);
  gain(7);
  Seen s = seen();
  EXPECT_EQ(s.text, "+ 5 XP\n+ 7 XP");
  EXPECT_FALSE(s.attached) << "a new gain detaches at once";
  frameAndGuiAt(2.0);
  EXPECT_TRUE(seen().attached);
  frameAndGuiAt(3.999);
  EXPECT_TRUE(seen().attached) << "the two seconds restart with the second gain";
  frameAndGuiAt(4.0);
  EXPECT_FALSE(seen().attached);
  gain(-30);
  frameAndGuiAt(5.0);
  s = seen();
  EXPECT_EQ(s.text, "-30 XP");
  EXPECT_TRUE(s.attached);
}

TEST_F(HintHost, TheLinesOnShowFollowALanguageSwitchAtOnceWithTheirPoints) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(5);
  frameAndGuiAt(1.0);
  gain(-7);
  frameAndGuiAt(1.5);
  ASSERT_TRUE(seen().attached);
  const std::string russianXp = grelk::textRow(grelk::TEXT_XP_GAINED, grelk::kLanguageRussianText);
  std::string shown;
  onGui([&] {
    grelk::setLanguage(grelk::kLanguageRussianText);
    shown = experienceText()->getWindow()->getText().c_str();
    grelk::setLanguage(grelk::kLanguageEnglishText);
  });
  EXPECT_EQ(shown, "+ 5 " + russianXp + "\n-7 " + russianXp);
  EXPECT_EQ(seen().text, "+ 5 XP\n-7 XP") << "and back";

  // Gone from the screen, the lines are not shown again by a switch; the
  // next gain starts afresh in the language of its time.
  frameAndGuiAt(4.0);
  ASSERT_FALSE(seen().attached);
  onGui([] { grelk::setLanguage(grelk::kLanguageRussianText); });
  gain(3);
  const std::string afresh = seen().text;
  onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
  EXPECT_EQ(afresh, "+ 3 " + russianXp);
}

TEST(ExperienceLine, PointsAreFormattedWithASignOnlyForGains) {
  struct Case {
    std::int32_t points;
    const char* line;
  };
  for (const Case& c : {Case{12, "+ 12 XP"}, Case{1, "+ 1 XP"}, Case{0, "0 XP"}, Case{-30, "-30 XP"},
                        Case{std::numeric_limits<std::int32_t>::max(), "+ 2147483647 XP"},
                        Case{std::numeric_limits<std::int32_t>::min(), "-2147483648 XP"}})
    EXPECT_EQ(ExperienceTextWindow::formatPoints(c.points), c.line);
}

TEST_F(HintHost, AStoppedHostDestroysItsWindowOnTheGuiThread) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(12);
  frameAndGuiAt(1.0);
  ASSERT_TRUE(seen().attached);
  CEGUI::Window* window = nullptr;
  auto destroyedOnGui = std::make_shared<std::atomic<int>>(-1);
  onGui([&] {
    window = experienceText()->getWindow();
    window->subscribeEvent(CEGUI::Window::EventDestructionStarted,
                           [worker = guiWorker, destroyedOnGui](const CEGUI::EventArgs&) {
                             destroyedOnGui->store(worker->isCurrentThread() ? 1 : 0);
                             return true;
                           });
  });

  // The player is replaced: its components stop.
  player->removeComponent(host);
  frame();
  onGui([] {});
  EXPECT_EQ(destroyedOnGui->load(), 1) << "destroyed, and on the GUI thread";
  onGui([&] {
    EXPECT_EQ(hudRoot->getChildCount(), 0u);
    EXPECT_FALSE(CEGUI::WindowManager::getSingleton().isAlive(window));
  });
  EXPECT_EQ(experienceText(), nullptr);
  // A gain after the stop reaches nothing.
  gain(3);
  frameAndGuiAt(2.0);
  onGui([&] { EXPECT_EQ(hudRoot->getChildCount(), 0u); });
}

// At shutdown the GUI destroys the HUD root with the text still attached;
// the host, stopped afterwards, must not touch the freed window again.
TEST_F(HintHost, AHostStoppedAfterTheHudWasDestroyedLeavesTheFreedWindowAlone) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(12);
  frameAndGuiAt(1.0);
  ASSERT_TRUE(seen().attached);
  onGui([this] {
    CEGUI::WindowManager& windows = CEGUI::WindowManager::getSingleton();
    windows.destroyWindow(hudRoot);
    // Really freed, as the toolkit does at its next frame.
    windows.cleanDeadPool();
    hudRoot = nullptr;
  });
  player->removeComponent(host);
  frame();
  onGui([] {});
  EXPECT_EQ(experienceText(), nullptr);
}

TEST_F(HintHost, AReplacedPlayerLeavesNoWindowOverTheHud) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  gain(12);
  frameAndGuiAt(1.0);
  ASSERT_TRUE(seen().attached);
  const auto text = experienceText();

  processing->removeEntity(player);
  frame();
  host.reset();
  onGui([&] {
    EXPECT_EQ(hudRoot->getChildCount(), 0u);
    EXPECT_EQ(text->getWindow(), nullptr) << "destroyed";
  });
  EXPECT_FALSE(listed(player));
}

TEST_F(HintHost, GainsFromSeveralThreadsAllArriveWhileFramesRun) {
  addHost(gui);
  toBus(StoryContinuedMessage());
  onGui([] {});
  constexpr int kThreads = 4;
  constexpr int kGainsEach = 25;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([this, &running] {
      for (int i = 0; i < kGainsEach; ++i) player->sendMessage(AddExperienceMessage(1));
      --running;
    });
  // The clock stands still, so nothing is removed: every line piles up.
  while (running.load() > 0) frame();
  for (auto& sender : senders) sender.join();
  // The gains go to the window on the GUI thread; the last of them may still
  // be queued there, and the frame attaches only what has arrived.
  onGui([] {});
  frameAndGuiAt(0.5);
  const std::string text = seen().text;
  EXPECT_EQ(static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1, kThreads * kGainsEach) << text;
  EXPECT_TRUE(seen().attached);
}

TEST_F(HintHost, WithoutAGuiContextTheHintsStillComeAndGainsShowNothing) {
  // The game's maker, while the process has no GUI context.
  grelk::setExperienceDisplayMaker(ExperienceTextDisplay::processWideMaker());
  addHost(nullptr);
  toBus(StoryContinuedMessage());
  gain(12);
  frame();
  EXPECT_EQ(hintKinds().size(), 8u);
  EXPECT_EQ(experienceText(), nullptr);
}

TEST_F(HintHost, AHostHandedNoMakerTakesTheProcessWideOneAtContinue) {
  grelk::setExperienceDisplayMaker(ExperienceTextDisplay::processWideMaker());
  addHost(nullptr);
  grelk::gui::setGuiContext(gui);
  toBus(StoryContinuedMessage());
  gain(4);
  frameAndGuiAt(1.0);
  Seen s = seen();
  EXPECT_EQ(s.text, "+ 4 XP");
  EXPECT_TRUE(s.attached);
}

}  // namespace
