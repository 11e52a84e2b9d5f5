// The GUI's window registry: start-up opens the start menu, and the open,
// close and toggle commands (221) switch between windows by the rules of
// the menus, whatever thread sends them; unknown commands, unknown windows
// and windows that do not exist yet change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "framework/Entity.h"
#include "game/gui/GuiContext.h"

#include "gui/GuiFixture.h"

namespace {

using guitest::GuiFixture;
using grelk::gui::GuiData;

constexpr std::int32_t kOpen = GuiData::kShow, kClose = GuiData::kHide, kToggle = GuiData::kToggle;

// The menus the switching cases use: start menu, inventory window (the
// in-game HUD), experience, crafting and game-over windows.
const std::vector<std::int32_t> kProbes = {0, 2, 8, 9, 11};

class GuiRegistry : public GuiFixture {
 protected:
  void startUp() {
    makeGui(kProbes);
    gui->hideAllWindows();
    settle();
  }
};

TEST_F(GuiRegistry, StartUpShowsExactlyTheStartMenuWithTheCursor) {
  startUp();
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{0}));
  EXPECT_EQ(displayedWindow(), 0);
  EXPECT_EQ(currentWindow(), 0);
  ASSERT_FALSE(cursorModes().empty());
  EXPECT_EQ(cursorModes().back(), std::make_pair(true, false));
  EXPECT_EQ(mouseMode(), std::make_pair(true, false));
  // Every window built its widgets once, on the GUI worker.
  for (const auto& probe : probes) {
    EXPECT_EQ(probe->builds.load(), 1);
    EXPECT_TRUE(probe->builtOnGui.load());
    EXPECT_TRUE(probe->isExcluded());
  }
}

struct SwitchCase {
  const char* name;
  std::vector<std::pair<std::int32_t, std::int32_t>> commands;
  std::set<std::int32_t> visible;
  std::int32_t displayed;
  std::int32_t current;  // -1: none
};

TEST_F(GuiRegistry, CommandsSwitchWindowsByTheRules) {
  const std::vector<SwitchCase> cases = {
      {"open hides the open menu", {{kOpen, 8}, {kOpen, 9}}, {9}, 9, 9},
      {"close brings the game back", {{kOpen, 9}, {kClose, 9}}, {2}, 2, -1},
      {"toggling twice returns to the game", {{kToggle, 8}, {kToggle, 8}}, {2}, 2, -1},
      {"opening the game hides the menu", {{kOpen, 8}, {kOpen, 2}}, {2}, 2, 2},
      {"closing the game shows it again", {{kOpen, 8}, {kOpen, 2}, {kClose, 2}}, {2}, 2, -1},
      {"reopening the current window keeps it", {{kOpen, 11}, {kOpen, 11}}, {11}, 11, 11},
      {"closing another window forgets the current one", {{kOpen, 8}, {kClose, 9}}, {2, 8}, 2, -1},
      {"an unknown command does nothing", {{5, 8}, {-1, 9}}, {0}, 0, 0},
      {"a window not built yet does nothing", {{kOpen, 10}, {kToggle, 13}}, {0}, 0, 0},
      {"a window number out of range does nothing", {{kOpen, 14}, {kOpen, -1}, {kToggle, 99}}, {0}, 0, 0},
  };
  startUp();
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    command(kOpen, 0);  // every case starts from the start menu
    for (const auto& [cmd, window] : c.commands) command(cmd, window);
    EXPECT_EQ(visibleWindows(), c.visible);
    EXPECT_EQ(displayedWindow(), c.displayed);
    EXPECT_EQ(currentWindow(), c.current);
    // Tidy up what a case left visible besides the current window.
    gui->hideVisibleWindows();
    settle();
  }
}

TEST_F(GuiRegistry, TheGameReturnsToTheInventoryWindowAsItsHud) {
  makeGui({0, 8});
  gui->hideAllWindows();
  settle();
  const std::vector<std::pair<std::int32_t, std::int32_t>> toTheGame = {{kOpen, 2}, {kToggle, 2}, {kClose, 8}};
  for (const auto& [cmd, window] : toTheGame) {
    SCOPED_TRACE(cmd);
    command(kOpen, 8);
    ASSERT_NE(displayedWindow(), 2);
    command(cmd, window);
    EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{2}));
    EXPECT_EQ(displayedWindow(), 2);
    EXPECT_EQ(mouseMode(), std::make_pair(false, true));
  }
}

TEST_F(GuiRegistry, HideAllWindowsOpensTheStartMenuEvenWithNothingVisible) {
  startUp();
  gui->hideVisibleWindows();
  settle();
  ASSERT_TRUE(visibleWindows().empty());
  gui->hideAllWindows();
  settle();
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{0}));
  EXPECT_EQ(commands().back(), std::make_pair(kOpen, std::int32_t{0}));
}

TEST_F(GuiRegistry, CommandsFromOtherThreadsRunTheirWidgetWorkOnTheGuiWorker) {
  startUp();
  // From a thread of its own, then from ProcessingWorker.
  std::thread sender([this] { processing->send(grelk::gui::GuiMessage(kOpen, 8)); });
  sender.join();
  ASSERT_TRUE(testsupport::waitFor([this] { return visibleWindows() == std::set<std::int32_t>{8}; }));
  processing->getWorker()->post([this] { processing->send(grelk::gui::GuiMessage(kToggle, 9)); });
  ASSERT_TRUE(testsupport::waitFor([this] { return visibleWindows() == std::set<std::int32_t>{9}; }));
  for (const auto& probe : probes) {
    EXPECT_EQ(probe->showsOffGui.load(), 0) << "window " << probe->getWindowType();
    EXPECT_EQ(probe->hidesOffGui.load(), 0) << "window " << probe->getWindowType();
  }
}

TEST_F(GuiRegistry, TextSetFromAnotherThreadLandsOnTheGuiWorker) {
  startUp();
  const auto probe = probes.front();
  CEGUI::Window* label = nullptr;
  onGui([&] { label = probe->label; });
  std::thread writer([&] { probe->setTextOnGuiWorker(label, "Hallo \xd0\x9c\xd0\xb8\xd1\x80"); });
  writer.join();
  std::string text;
  ASSERT_TRUE(testsupport::waitFor([&] {
    onGui([&] { text = label->getText().c_str(); });
    return !text.empty();
  }));
  EXPECT_EQ(text, "Hallo \xd0\x9c\xd0\xb8\xd1\x80");
}

TEST_F(GuiRegistry, WindowsSurviveTheRemovalOfTheWorldsEntities) {
  startUp();
  auto worldObject = std::make_shared<framework::Entity>(framework::Entity::Position(), nullptr);
  processing->addEntity(worldObject);
  // Entities queued for the Processing join it at the start of a frame.
  const auto listed = [this](const std::shared_ptr<framework::Entity>& entity) {
    processing->requestFrame();
    const auto list = processing->getEntityList();
    return std::find(list.begin(), list.end(), entity) != list.end();
  };
  ASSERT_TRUE(testsupport::waitFor([&] { return listed(worldObject); }));
  processing->removeAllEntitiesExceptExcluded();
  ASSERT_TRUE(testsupport::waitFor([&] { return !listed(worldObject); }));
  for (const auto& probe : probes) EXPECT_TRUE(listed(probe)) << "window " << probe->getWindowType();
  command(kOpen, 8);
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{8}));
}

}  // namespace

namespace {

TEST_F(GuiRegistry, TheHintsGetTheGuiThreadAndTheHudUntilTheGuiIsReleased) {
  startUp();
  const auto context = grelk::gui::getGuiContext();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->getWorker(), guiWorker);
  // The hints draw on the inventory window, the game's head-up display.
  CEGUI::Window* hud = nullptr;
  onGui([&] { hud = gui->getWindow(2)->getRootWindow(); });
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(context->getHudRoot(), hud);

  onGui([this] { gui->release(); });
  EXPECT_EQ(grelk::gui::getGuiContext(), nullptr);
  EXPECT_EQ(gui->getWindow(0), nullptr);
  CEGUI::Window* drawn = hud;
  onGui([&] { drawn = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(); });
  EXPECT_EQ(drawn, nullptr);
  // A released window's show and hide touch nothing.
  probes.front()->show();
  EXPECT_FALSE(probes.front()->isVisible());
  // Commands that still arrive find no window.
  command(kOpen, 8);
  EXPECT_FALSE(probes[2]->isVisible());
}

}  // namespace
