// The game-over window in a running World: Respawn, clicked on the render
// thread as the player clicks it, hides the menus and then brings the game
// back, and the game's window stays shown (the World hides the menus in the
// order the requests came, not after the window command that followed).
#include <gtest/gtest.h>

#include "app/WorldTestSupport.h"
#include "game/gui/GameOverMenu.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"
#include "gui/NullToolkit.h"

namespace {

using grelk::gui::GuiData;

class GameOverInTheWorld : public worldtest::WorldFixture {
 protected:
  void SetUp() override {
    guitest::nullToolkitWithVanilla();
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(CEGUI::Sizef(1280.0f, 720.0f));
    grelk::initTexts();
    grelk::setLanguage(grelk::kLanguageEnglishText);
    // The game's menus, made on the render thread as the game makes them.
    parts.makeGui = [this](const std::shared_ptr<framework::Worker>& worker,
                           const std::shared_ptr<framework::irrlicht::IrrUtils>& utils) {
      gui = std::make_shared<grelk::GUI>(utils, worker);
      gui->setProcessing(world->getMessageService());
      return gui;
    };
  }
  void TearDown() override {
    WorldFixture::TearDown();
    inventory.reset();
    gui.reset();
  }

  testsupport::InRunFolder inRunFolder;
  std::shared_ptr<grelk::GUI> gui;
  std::shared_ptr<guitest::ProbeWindow> inventory;
};

TEST_F(GameOverInTheWorld, RespawnLeavesTheGameShown) {
  startWorld();
  ASSERT_NE(gui, nullptr);
  // The in-game window the game returns to.
  onWorld([this] {
    inventory = std::make_shared<guitest::ProbeWindow>(grelk::gui::kInventoryWindow);
    gui->addWindow(inventory);
  });
  ASSERT_TRUE(waitFor([this] { return gui->getWindow(grelk::gui::kInventoryWindow) == inventory; }));
  const auto menu = std::dynamic_pointer_cast<grelk::gui::GameOverMenu>(gui->getWindow(grelk::gui::kGameOverMenu));
  ASSERT_NE(menu, nullptr);

  bus()->send(grelk::gui::GuiMessage(GuiData::kToggle, grelk::gui::kGameOverMenu));
  onWorld([] {});
  ASSERT_TRUE(menu->isVisible());
  ASSERT_FALSE(inventory->isVisible());

  CEGUI::Window* respawn = nullptr;
  onWorld([&] { respawn = menu->getRespawnButton(); });
  EXPECT_GT(guitest::clickOnGui(*world->getWorker(), respawn), 0u);
  // Whatever the click left queued on the render thread has run.
  onWorld([] {});
  onWorld([] {});
  EXPECT_FALSE(menu->isVisible());
  EXPECT_TRUE(inventory->isVisible());
  CEGUI::Window* drawn = nullptr;
  onWorld([&] { drawn = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow(); });
  EXPECT_EQ(drawn, inventory->getRootWindow());
}

}  // namespace
