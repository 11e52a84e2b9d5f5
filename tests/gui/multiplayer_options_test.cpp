// The multiplayer window: its first opening asks for the LAN listener once
// per run, "OpenLAN" asks to open the game to the local network, "Join"
// asks to join the game heard, Back opens the start menu, and the status
// line says what the network side answered (opening, a game heard, joining
// or why not), in the current language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/gui/MultiplayerOptions.h"
#include "game/gui/TextTable.h"
#include "gui/GuiFixture.h"
#include "gui/MenuTestSupport.h"
#include "support/WaitFor.h"

namespace {

namespace msg = framework::messages;
using grelk::gui::GuiData;
using guitest::GuiFixture;

// Drives the multiplayer window with GUI commands, simulated clicks and network status messages,
// and checks what it sends and shows. SetUp builds the GUI, keeps the window in menu and then
// records three kinds of message; countOf turns that record into a total per message id. Nothing
// resets the record inside a test, so each expected count includes what the steps above it sent.
// The language tests change the language and read the widgets' texts through onGui.
class MultiplayerOptionsTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    makeGui({grelk::gui::kStartMenu});
    menu = std::dynamic_pointer_cast<grelk::gui::MultiplayerOptions>(gui->getWindow(grelk::gui::kMultiplayerOptions));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use menu
    // without checking it again. The cast above gives null both for a missing window and for one
    // of another type.
    ASSERT_NE(menu, nullptr);
    order.listen<msg::OpenToLanMessage, msg::ListenForLanGamesMessage, msg::JoinLanGameMessage>(
        processing->getDispatcher());
  }
  std::size_t countOf(std::uint16_t id) const {
    // One local copy supplies both begin and end, so the two iterators belong to the same
    // sequence.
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
  // A second show and then a pair of toggles give the window further chances to ask again. The
  // total for 184 must still be 1 after them, which rules out one request per opening.
  command(GuiData::kShow, grelk::gui::kStartMenu);
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  command(GuiData::kToggle, grelk::gui::kMultiplayerOptions);
  command(GuiData::kToggle, grelk::gui::kMultiplayerOptions);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(countOf(184), 1u);
  // 183 is what a click on OpenLAN sends, so opening the window alone must not produce it.
  EXPECT_EQ(countOf(183), 0u);
}

TEST_F(MultiplayerOptionsTest, OpenLanAndJoinAskTheNetworkSideAndBackOpensTheStartMenu) {
  command(GuiData::kShow, grelk::gui::kMultiplayerOptions);
  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getOpenLanButton()), 0u);
  EXPECT_EQ(countOf(183), 1u);
  EXPECT_EQ(countOf(190), 0u);
  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getJoinButton()), 0u);
  EXPECT_EQ(countOf(190), 1u);
  // The click on Host is expected to return 0, where the other buttons return more, and both
  // totals stay at 1: it sends neither the 183 nor the 190 request.
  EXPECT_EQ(guitest::clickOnGui(*guiWorker, menu->getHostButton()), 0u);
  EXPECT_EQ(countOf(183), 1u);
  EXPECT_EQ(countOf(190), 1u);

  EXPECT_GT(guitest::clickOnGui(*guiWorker, menu->getBackButton()), 0u);
  settle();
  // Only the last command is compared, so the show that opened this window does not matter. The
  // set of visible windows then proves that the command was carried out and this window hidden.
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kStartMenu}));
  EXPECT_EQ(visibleWindows(), (std::set<std::int32_t>{grelk::gui::kStartMenu}));
}

TEST_F(MultiplayerOptionsTest, TheStatusLineSaysWhatBecameOfOpeningOrJoiningInEitherLanguage) {
  using Status = msg::LanStatusMessage;
  // One status with the whole line expected in each language. The host is empty where the text
  // names no address; the port goes out with every status, but only the first two texts show it.
  struct Row {
    Status::Status status;
    const char* host;
    const char* english;
    const char* russian;
  };
  const Row rows[] = {
      {Status::kOpen, "", "Open to the local network on port 29463", "Открыто для локальной сети, порт 29463"},
      {Status::kPortTaken, "", "Not opened: another program uses port 29463",
       "Не открыто: другая программа занимает порт 29463"},
      {Status::kUnavailable, "", "LAN play is unavailable: no local network",
       "Сетевая игра недоступна: нет локальной сети"},
      {Status::kGameHeard, "192.168.1.20", "LAN game found at 192.168.1.20",
       "Найдена сетевая игра по адресу 192.168.1.20"},
      {Status::kNoGameHeard, "", "No LAN game found yet", "Сетевая игра пока не найдена"},
      {Status::kJoining, "192.168.1.20", "Joining the LAN game at 192.168.1.20",
       "Подключение к игре по адресу 192.168.1.20"},
      {Status::kJoined, "192.168.1.20", "Joined the LAN game at 192.168.1.20",
       "Подключено к игре по адресу 192.168.1.20"},
      {Status::kJoinFailed, "192.168.1.20", "LAN play could not join the game at 192.168.1.20",
       "Не удалось подключиться к игре по адресу 192.168.1.20"},
      {Status::kJoinEnded, "192.168.1.20", "The LAN game has ended at 192.168.1.20",
       "Сетевая игра завершена по адресу 192.168.1.20"},
  };
  const auto statusText = [&] {
    std::string text;
    // The text is copied into a std::string while still inside the GUI call, so the comparison
    // afterwards does not depend on the widget.
    onGui([&] { text = menu->getStatusLine()->getText().c_str(); });
    return text;
  };
  EXPECT_EQ(statusText(), "");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    // From the network side's own thread, as the host sends it.
    std::thread([&] { processing->send(Status(row.status, 29463, row.host)); }).join();
    // The status arrives from another thread, so its text needs a wait. The English texts all
    // differ, so the line left by the row before cannot satisfy it. The language checks below need
    // no wait: the line is already relabelled when it is next read.
    EXPECT_TRUE(testsupport::waitFor([&] { return statusText() == row.english; }));
    onGui([] { grelk::setLanguage(grelk::kLanguageRussianText); });
    EXPECT_EQ(statusText(), row.russian);
    // English has to be back before the next row, because the wait above compares with the English
    // text.
    onGui([] { grelk::setLanguage(grelk::kLanguageEnglishText); });
    EXPECT_EQ(statusText(), row.english);
  }
}

TEST_F(MultiplayerOptionsTest, TheTitleAndButtonsFollowTheLanguage) {
  // The widget name is the key for the lookup in the window's tree and also labels a failed check.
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
    // Russian comes first because the window starts in English: the first pass proves a real
    // change, and the second proves that the texts change back.
    for (const std::int32_t language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
      grelk::setLanguage(language);
      for (const Row& row : rows) {
        CEGUI::Window* widget = menu->getRootWindow()->getChildRecursive(row.widget);
        // A failed ASSERT inside a lambda returns from the lambda only; here that ends both loops,
        // and nothing follows them in the test.
        ASSERT_NE(widget, nullptr) << row.widget;
        EXPECT_EQ(std::string(widget->getText().c_str()),
                  language == grelk::kLanguageRussianText ? row.russian : row.english)
            << row.widget;
      }
    }
  });
}

}  // namespace
