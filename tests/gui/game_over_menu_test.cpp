// The game-over window: the player's death (sent on "ProcessingWorker")
// opens it with its widget work on the GUI worker; Respawn sends its
// messages to the game and then to the player in their order; Main menu
// opens the start menu; its texts follow the language.
#include <gtest/gtest.h>

#include "framework/Gamestate.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/gui/GameOverMenu.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"
#include "support/LogCapture.h"

namespace {

namespace msg = framework::messages;
using grelk::gui::GuiData;
using guitest::GuiFixture;

// The fixture shares the menu under test and one recorder of message ids. A test compares only
// what was recorded after a count it took itself, so earlier messages do not disturb it.
class GameOverMenuTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    makeGui();
    // The cast gives null when the window is absent or of another type, and the assertion then
    // keeps the test body from running with a null menu.
    menu = std::dynamic_pointer_cast<grelk::gui::GameOverMenu>(gui->getWindow(grelk::gui::kGameOverMenu));
    ASSERT_NE(menu, nullptr);
    order.listen<msg::HideMenusMessage, grelk::gui::GuiMessage, msg::ResumePlayMessage, msg::RespawnMessage>(
        processing->getDispatcher());
  }
  void TearDown() override {
    // The game state is reached through a global accessor, so a player left there would still be
    // found by the test that expects none.
    grelk::Gamestate::get().setPlayer(nullptr);
    GuiFixture::TearDown();
  }
  // The text is copied into a std::string on the GUI worker, so the test's thread never touches
  // the widget itself. The lambda writes to a local by reference, so onGui has to finish before
  // the return.
  std::string textOf(CEGUI::Window* widget) {
    std::string text;
    onGui([&] { text = widget->getText().c_str(); });
    return text;
  }

  std::shared_ptr<grelk::gui::GameOverMenu> menu;
  guitest::MessageOrder order;
};

TEST_F(GameOverMenuTest, DeathOnTheProcessingWorkerOpensItOnTheGuiWorker) {
  // Closed once, so that showing it is a change the toolkit reports.
  command(GuiData::kHide, grelk::gui::kGameOverMenu);
  // Counts the shown events and, separately, those raised off the GUI worker. At least one event
  // is required, since a count of zero off the worker would prove nothing without it.
  guitest::EventThreads shows;
  onGui([&] { shows.watch(menu->getRootWindow(), CEGUI::Window::EventShown, guiWorker); });
  // What the player's death sends, from where it sends it.
  processing->getWorker()->post(
      [this] { processing->send(grelk::gui::GuiMessage(GuiData::kToggle, grelk::gui::kGameOverMenu)); });
  // Posting does not wait for the toggle to run, so the test polls for visibility and then settles
  // before it reads the registry and the mouse mode.
  ASSERT_TRUE(testsupport::waitFor([&] { return menu->isVisible(); }));
  settle();
  EXPECT_EQ(displayedWindow(), grelk::gui::kGameOverMenu);
  EXPECT_EQ(mouseMode(), std::make_pair(true, false));
  EXPECT_GE(shows.fired.load(), 1);
  EXPECT_EQ(shows.offGui.load(), 0);
}

TEST_F(GameOverMenuTest, RespawnTellsTheGameThenHealsAndRefuelsThePlayer) {
  auto player = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  // The same recorder also listens to the player's own dispatcher, so messages to the game and to
  // the player land in one list and their relative order can be checked.
  order.listen<msg::RestoreHealthMessage, msg::RefillFuelMessage>(player->getDispatcher());
  grelk::Gamestate::get().setPlayer(player);
  command(GuiData::kToggle, grelk::gui::kGameOverMenu);
  // Taken after the window was opened, so that the opening command is not counted as part of the
  // click.
  const std::size_t before = order.ids().size();

  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getRespawnButton()), 0u);
  const std::vector<std::uint16_t> ids = order.ids();
  const std::vector<std::uint16_t> sent(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end());
  // The first four ids go out with or without a player, as the next test shows; 7 and 8 follow
  // only when there is one. 221 is the window command, checked in detail below.
  EXPECT_EQ(sent, (std::vector<std::uint16_t>{226, 221, 216, 213, 7, 8}));
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kInventoryWindow}));
  settle();
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(GameOverMenuTest, RespawnWithoutAPlayerTellsTheGameAndSaysSo) {
  // The capture has to exist before the click, or the warning would be missed.
  testsupport::LogCapture log;
  const std::size_t before = order.ids().size();
  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getRespawnButton()), 0u);
  const std::vector<std::uint16_t> ids = order.ids();
  EXPECT_EQ(std::vector<std::uint16_t>(ids.begin() + static_cast<std::ptrdiff_t>(before), ids.end()),
            (std::vector<std::uint16_t>{226, 221, 216, 213}));
  EXPECT_EQ(log.count({"[warn ] ", "Respawn", "no player"}), 1u);
}

TEST_F(GameOverMenuTest, MainMenuOpensTheStartMenu) {
  command(GuiData::kToggle, grelk::gui::kGameOverMenu);
  const std::size_t before = commands().size();
  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getMainMenuButton()), 0u);
  const auto sent = commands();
  // Exactly one new command is demanded, so the last entry is surely the one the click sent.
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kStartMenu}));
}

TEST_F(GameOverMenuTest, TheHeadingIsCentredAndAllTextsFollowTheLanguage) {
  struct Row {
    CEGUI::Window* widget;
    grelk::Texts text;
  };
  const std::vector<Row> rows = {{menu->getHeading(), grelk::TEXT_YOU_DIED},
                                 {menu->getRespawnButton(), grelk::TEXT_RESPAWN},
                                 {menu->getMainMenuButton(), grelk::TEXT_MAIN_MENU}};
  // English comes last and therefore stays set for the literal heading check after the loop. That
  // literal matters because the loop compares the widgets with the same text table they are filled
  // from.
  for (const int language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
    onGui([&] { grelk::setLanguage(language); });
    for (const Row& row : rows) {
      EXPECT_EQ(textOf(row.widget), std::string(grelk::getText(row.text).c_str())) << "language " << language;
    }
  }
  EXPECT_EQ(textOf(menu->getHeading()), "You died!");
  onGui([&] {
    EXPECT_EQ(menu->getHeading()->getProperty("HorzFormatting"), "CentreAligned");
    EXPECT_EQ(menu->getHeading()->getProperty("VertFormatting"), "CentreAligned");
    // The widgets stand on the backdrop, which lets them keep their own alpha.
    CEGUI::Window* container = menu->getRespawnButton()->getParent();
    EXPECT_FALSE(container->inheritsAlpha());
    // With inheritance on, a widget of alpha 1.0 would be drawn at 1.0 * 0.8 = 0.8; the container
    // stops that factor at the backdrop.
    EXPECT_FLOAT_EQ(container->getParent()->getAlpha(), 0.8f);
    EXPECT_EQ(container->getParent()->getParent(), menu->getRootWindow());
  });
}

}  // namespace
