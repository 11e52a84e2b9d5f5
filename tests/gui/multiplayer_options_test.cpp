// The multiplayer window: its first opening asks for the LAN listener once
// per run, "OpenLAN" asks to open the game to the local network and Back
// opens the start menu. Until LAN play exists both requests reach a
// stand-in that says so in the log and opens no socket.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/app/LanStandIn.h"
#include "game/gui/MultiplayerOptions.h"
#include "game/gui/TextTable.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"
#include "support/LogCapture.h"

namespace {

namespace msg = framework::messages;
using grelk::gui::GuiData;
using guitest::GuiFixture;

// The sockets this process holds now, by the names /proc gives them.
std::set<std::string> openSockets() {
  std::set<std::string> sockets;
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return sockets;
  while (const dirent* entry = readdir(folder)) {
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    char target[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
    if (length <= 0) continue;
    const std::string name(target, static_cast<std::size_t>(length));
    if (name.rfind("socket:", 0) == 0) sockets.insert(name);
  }
  closedir(folder);
  return sockets;
}

class MultiplayerOptionsTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    makeGui({grelk::gui::kStartMenu});
    menu = std::dynamic_pointer_cast<grelk::gui::MultiplayerOptions>(gui->getWindow(grelk::gui::kMultiplayerOptions));
    ASSERT_NE(menu, nullptr);
    order.listen<msg::OpenToLanMessage, msg::ListenForLanGamesMessage>(processing->getDispatcher());
  }
  std::size_t countOf(std::uint16_t id) const {
    const auto ids = order.ids();
    return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
  }

  std::shared_ptr<grelk::gui::MultiplayerOptions> menu;
  guitest::MessageOrder order;
};

TEST_F(MultiplayerOptionsTest, OnlyTheFirstOpeningAsksForTheLanListener) {
  EXPECT_EQ(countOf(184), 0u);  // building it asks nothing
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  EXPECT_EQ(countOf(184), 1u);
  EXPECT_EQ(mouseMode(), std::make_pair(true, false));
  command(GuiData::kShow, grelk::gui::kStartMenu);
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  command(GuiData::kToggle, grelk::gui::kMultiplayerOptions);
  command(GuiData::kToggle, grelk::gui::kMultiplayerOptions);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(countOf(184), 1u);
  EXPECT_EQ(countOf(183), 0u);
}

TEST_F(MultiplayerOptionsTest, OpenLanAsksToOpenTheGameAndBackOpensTheStartMenu) {
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getOpenLanButton()), 0u);
  EXPECT_EQ(countOf(183), 1u);
  EXPECT_EQ(guitest::clickOnGui(*guiWorker, menu->getJoinButton()), 0u);
  EXPECT_EQ(guitest::clickOnGui(*guiWorker, menu->getHostButton()), 0u);
  EXPECT_EQ(countOf(183), 1u);

  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getBackButton()), 0u);
  settle();
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kStartMenu}));
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{grelk::gui::kStartMenu}));
}

TEST_F(MultiplayerOptionsTest, TheStandInSaysLanPlayIsNotBuiltAndOpensNoSocket) {
  grelk::connectLanStandIn(*processing);
  testsupport::LogCapture log;
  const std::set<std::string> socketsBefore = openSockets();
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  guitest::clickOnGui(*guiWorker, menu->getOpenLanButton());
  settle();
  EXPECT_EQ(log.count({"LAN play is not built", "closed to the local network"}), 1u);
  EXPECT_EQ(log.count({"LAN play is not built", "listens for games"}), 1u);
  EXPECT_EQ(openSockets(), socketsBefore);
}

TEST_F(MultiplayerOptionsTest, TheTitleAndButtonsFollowTheLanguage) {
  struct Row {
    const char* widget;
    const char* english;
    const char* russian;
  };
  const Row rows[] = {
      {"Title", "Multiplayer", "Сетевая игра"},
      {"Join", "Join game", "Присоединиться"},
      {"Host", "Host game", "Создать игру"},
      {"OpenLAN", "Open to LAN", "Открыть для сети"},
      {"Back", "Back", "Назад"},
  };
  onGui([&] {
    for (const std::int32_t language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
      grelk::setLanguage(language);
      for (const Row& row : rows) {
        CEGUI::Window* widget = menu->getRootWindow()->getChildRecursive(row.widget);
        ASSERT_NE(widget, nullptr) << row.widget;
        EXPECT_EQ(std::string(widget->getText().c_str()),
                  language == grelk::kLanguageRussianText ? row.russian : row.english)
            << row.widget;
      }
    }
  });
}

}  // namespace
