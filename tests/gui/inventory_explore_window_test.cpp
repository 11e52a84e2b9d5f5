// The explore window over two real inventories: double-clicks move a slot
// either way as far as it fits, "Take all" and "Store all" keep what does
// not fit, a line older than its slot moves only what the slot holds, a
// side without an inventory moves nothing, the player's inventory announces
// its changes once per move, hints show in red in the player's list, and
// the texts follow the language.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <atomic>
#include <string>

#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/gui/TextTable.h"
#include "game/items/InventoryFactory.h"
#include "game/messages/HelpTextMessage.h"
#include "gui/InventoryWindowsFixture.h"

namespace {

using grelk::ITEM_BANANA;
using grelk::ITEM_STICK;
using grelk::ITEM_SUGAR;
using guitest::InventoryWindowsFixture;

class ExploreWindowTest : public InventoryWindowsFixture {
 protected:
  void exploreWith(const InventoryPtr& theirs, const InventoryPtr& mine) {
    processing->send(grelk::ExploreInventoryMessage(theirs, mine));
    settle();
  }
  // Selects the list's line and double-clicks the list, as the toolkit does.
  void doubleClick(CEGUI::Listbox* list, std::size_t line) {
    onGui([&] {
      if (line < list->getItemCount()) list->setItemSelectState(line, true);
      CEGUI::MouseEventArgs args(list);
      list->fireEvent(CEGUI::Window::EventMouseDoubleClick, args);
    });
  }
  void click(CEGUI::Window* button) {
    onGui([&] {
      CEGUI::WindowEventArgs args(button);
      button->fireEvent(CEGUI::PushButton::EventClicked, args);
    });
  }
  CEGUI::Listbox* theirList() { return explore->getTheirList(); }
  CEGUI::Listbox* playerList() { return explore->getPlayerList(); }
  std::string nameOf(std::int64_t type) {
    return grelk::getText(grelk::InventoryFactory::getNameText(type)).c_str();
  }
  // A line shows "count/max", the item's picture and its name.
  void expectLine(const std::string& line, unsigned count, std::int64_t type) {
    EXPECT_EQ(line.rfind("[vert-alignment='centre']" + std::to_string(count) + "/10 ", 0), 0u) << line;
    EXPECT_NE(line.find("[image='" + grelk::InventoryFactory::getImageFile(type) + "']"), std::string::npos) << line;
    const std::string name = nameOf(type);
    EXPECT_EQ(line.substr(line.size() - name.size()), name) << line;
  }
};

TEST_F(ExploreWindowTest, TheListsShowOneLinePerFilledSlot) {
  storehouse->add(13, ITEM_STICK);
  storehouse->add(4, ITEM_SUGAR);
  player->add(2, ITEM_BANANA);
  exploreWith(storehouse, player);

  const auto theirs = lines(theirList());
  ASSERT_EQ(theirs.size(), 3u);
  expectLine(theirs[0], 10, ITEM_STICK);
  expectLine(theirs[1], 3, ITEM_STICK);
  expectLine(theirs[2], 4, ITEM_SUGAR);
  const auto mine = lines(playerList());
  ASSERT_EQ(mine.size(), 1u);
  expectLine(mine[0], 2, ITEM_BANANA);
}

TEST_F(ExploreWindowTest, DoubleClickingMovesTheSlotEitherWay) {
  storehouse->add(5, ITEM_STICK);
  exploreWith(storehouse, player);

  doubleClick(theirList(), 0);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 5u);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 0u);
  EXPECT_TRUE(lines(theirList()).empty());
  ASSERT_EQ(lines(playerList()).size(), 1u);
  expectLine(lines(playerList())[0], 5, ITEM_STICK);

  doubleClick(playerList(), 0);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 0u);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 5u);
  EXPECT_TRUE(lines(playerList()).empty());
  ASSERT_EQ(lines(theirList()).size(), 1u);
}

TEST_F(ExploreWindowTest, DoubleClickingMovesWhatFitsAndLeavesTheRest) {
  // Nine full slots of bananas and eight sticks: room for two more sticks.
  player->add(90, ITEM_BANANA);
  player->add(8, ITEM_STICK);
  storehouse->add(5, ITEM_STICK);
  exploreWith(storehouse, player);

  doubleClick(theirList(), 0);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 10u);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 3u);
  ASSERT_EQ(lines(theirList()).size(), 1u);
  expectLine(lines(theirList())[0], 3, ITEM_STICK);
}

TEST_F(ExploreWindowTest, AFullTargetGetsTheFullHintAndNothingMoves) {
  auto someone = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
  std::atomic<int> fullHints{0};
  someone->connect<grelk::InventoryFullMessage>([&](const grelk::InventoryFullMessage& m) {
    if (m.getFlag()) ++fullHints;
  });
  processing->send(grelk::PlayerCreatedMessage(someone));
  fill(player, ITEM_BANANA);
  storehouse->add(5, ITEM_STICK);
  exploreWith(storehouse, player);

  doubleClick(theirList(), 0);
  EXPECT_EQ(fullHints.load(), 1);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 5u);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 0u);

  // "Take all" into the full inventory moves nothing and says nothing.
  click(explore->getTakeAllButton());
  EXPECT_EQ(fullHints.load(), 1);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 5u);
  EXPECT_EQ(playerNotices.load(), 1) << "only the filling announced a change";
}

// A line keeps the slot it was listed for; what happened to the slot since
// decides what moves, never the count the line was listed with.
TEST_F(ExploreWindowTest, ALineOlderThanItsSlotMovesOnlyWhatTheSlotHolds) {
  struct Case {
    const char* what;
    std::function<void(const InventoryPtr&)> change;
    unsigned moved;
  };
  const std::vector<Case> cases = {
      {"three taken since", [](const InventoryPtr& inv) { inv->removeOfType(3, ITEM_STICK); }, 2},
      {"the slot emptied since",
       [](const InventoryPtr& inv) { inv->removeSlot(inv->getSlot(0)); }, 0},
      {"the slot emptied and filled anew",
       [](const InventoryPtr& inv) {
         inv->removeSlot(inv->getSlot(0));
         inv->add(1, ITEM_STICK);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto theirs = std::make_shared<grelk::InventoryData>(100);
    auto mine = std::make_shared<grelk::InventoryData>(10);
    theirs->add(5, ITEM_STICK);
    exploreWith(theirs, mine);
    ASSERT_EQ(lines(theirList()).size(), 1u);
    c.change(theirs);  // the list is not refilled
    const unsigned before = theirs->countOfType(ITEM_STICK);

    doubleClick(theirList(), 0);
    EXPECT_EQ(mine->countOfType(ITEM_STICK), c.moved);
    EXPECT_EQ(theirs->countOfType(ITEM_STICK) + mine->countOfType(ITEM_STICK), before) << "no item made or lost";
    // A second click (on whatever the refilled list shows) makes no item either.
    doubleClick(theirList(), 0);
    EXPECT_EQ(theirs->countOfType(ITEM_STICK) + mine->countOfType(ITEM_STICK), before);
  }
}

TEST_F(ExploreWindowTest, TakeAllOfAFullStorehouseFillsThePlayerAndAnnouncesOnce) {
  fill(storehouse, ITEM_STICK);
  exploreWith(storehouse, player);
  const int before = playerNotices.load();

  click(explore->getTakeAllButton());
  EXPECT_EQ(player->countOfType(ITEM_STICK), 100u);
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 900u);
  EXPECT_EQ(playerNotices.load() - before, 1);
  EXPECT_EQ(lines(playerList()).size(), 10u);
  EXPECT_EQ(lines(theirList()).size(), 90u);
}

TEST_F(ExploreWindowTest, StoreAllIntoAFullStorehouseKeepsWhatDoesNotFitAndAnnouncesIt) {
  // Every storehouse slot full but one with five sticks: five more sticks
  // fit, no banana does.
  storehouse->add(990, ITEM_SUGAR);
  storehouse->add(5, ITEM_STICK);
  player->add(12, ITEM_STICK);
  player->add(7, ITEM_BANANA);
  exploreWith(storehouse, player);
  const int before = playerNotices.load();

  click(explore->getStoreAllButton());
  EXPECT_EQ(storehouse->countOfType(ITEM_STICK), 10u);
  EXPECT_EQ(player->countOfType(ITEM_STICK), 7u);
  EXPECT_EQ(player->countOfType(ITEM_BANANA), 7u);
  EXPECT_EQ(playerNotices.load() - before, 1) << "the bar hears that the player's counts fell";
  const auto mine = lines(playerList());
  // The first slot gave the five that fitted; the second found no room.
  ASSERT_EQ(mine.size(), 3u);
  expectLine(mine[0], 5, ITEM_STICK);
  expectLine(mine[1], 2, ITEM_STICK);
  expectLine(mine[2], 7, ITEM_BANANA);
}

TEST_F(ExploreWindowTest, WithoutTheOtherInventoryNothingMoves) {
  player->add(4, ITEM_SUGAR);
  // The player's own explore answer carries no other inventory.
  exploreWith(nullptr, player);
  const int before = playerNotices.load();

  click(explore->getTakeAllButton());
  click(explore->getStoreAllButton());
  doubleClick(playerList(), 0);
  EXPECT_EQ(player->countOfType(ITEM_SUGAR), 4u);
  EXPECT_EQ(playerNotices.load(), before);
  EXPECT_TRUE(lines(theirList()).empty());
  EXPECT_EQ(lines(playerList()).size(), 1u);
}

TEST_F(ExploreWindowTest, CloseOpensTheInventoryWindow) {
  click(explore->getCloseButton());
  EXPECT_EQ(commands().back(),
            std::make_pair(grelk::gui::GuiData::kShow, std::int32_t{grelk::gui::kInventoryWindow}));
}

TEST_F(ExploreWindowTest, HintsShowInRedInThePlayersListUntilTheLastGoes) {
  using ShowHint = framework::messages::ShowHintMessage;
  using RemoveHint = framework::messages::WithdrawHintMessage;
  // 61 characters wrap to three lines: 0.1 + 3 x 0.03 high.
  processing->send(ShowHint(30, std::string(61, 'a')));
  settle();
  onGui([&] {
    CEGUI::Window* label = explore->getHintLabel();
    ASSERT_EQ(label->getParent(), playerList());
    EXPECT_NEAR(label->getSize().d_height.d_scale, 0.19f, 1e-5f);
    EXPECT_EQ(std::string(label->getText().c_str()), std::string(61, 'a') + "\n");
    EXPECT_NE(std::string(label->getProperty("TextColours").c_str()).find("FFFF0000"), std::string::npos);
  });
  processing->send(ShowHint(12, "first"));
  settle();
  onGui([&] {
    EXPECT_EQ(std::string(explore->getHintLabel()->getText().c_str()), "first\n" + std::string(61, 'a') + "\n");
    EXPECT_NEAR(explore->getHintLabel()->getSize().d_height.d_scale, 0.22f, 1e-5f);
  });
  processing->send(RemoveHint(30, ""));
  processing->send(RemoveHint(12, ""));
  settle();
  onGui([&] { EXPECT_EQ(explore->getHintLabel()->getParent(), nullptr); });
}

TEST_F(ExploreWindowTest, HeadingsButtonsAndItemNamesFollowTheLanguage) {
  storehouse->add(1, ITEM_STICK);
  exploreWith(storehouse, player);
  onGui([&] { grelk::setLanguage(grelk::kLanguageRussianText); });
  settle();
  onGui([&] {
    EXPECT_EQ(explore->getTakeAllButton()->getText(), grelk::getText(grelk::TEXT_TAKE_ALL));
    EXPECT_EQ(explore->getStoreAllButton()->getText(), grelk::getText(grelk::TEXT_STORE_ALL));
    EXPECT_EQ(explore->getCloseButton()->getText(), grelk::getText(grelk::TEXT_CLOSE));
  });
  const std::string russianName = nameOf(ITEM_STICK);
  ASSERT_EQ(lines(theirList()).size(), 1u);
  const std::string line = lines(theirList())[0];
  EXPECT_EQ(line.substr(line.size() - russianName.size()), russianName);

  onGui([&] { grelk::setLanguage(grelk::kLanguageEnglishText); });
  settle();
  onGui([&] { EXPECT_EQ(std::string(explore->getTakeAllButton()->getText().c_str()), "Take all"); });
  expectLine(lines(theirList())[0], 1, ITEM_STICK);
}

TEST_F(ExploreWindowTest, TheButtonsShowTheirWholeTextInBothLanguages) {
  exploreWith(storehouse, player);
  onGui([&] {
    for (const std::int32_t language : {grelk::kLanguageRussianText, grelk::kLanguageEnglishText}) {
      grelk::setLanguage(language);
      for (CEGUI::Window* button :
           {explore->getTakeAllButton(), explore->getStoreAllButton(), explore->getCloseButton()}) {
        const CEGUI::Font* font = button->getFont();
        ASSERT_NE(font, nullptr);
        EXPECT_LE(font->getTextExtent(button->getText()), button->getPixelSize().d_width)
            << button->getText().c_str() << " at " << button->getPixelSize().d_width << " pixels";
      }
    }
  });
}

}  // namespace
