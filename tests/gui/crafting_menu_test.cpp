// The crafting window over a player with the real inventory component and
// the real item registry: a click on a covered recipe takes the
// ingredients and stores the item (a bridge twice), a recipe the inventory
// does not cover is not offered and a stale click changes nothing; the
// buttons' places and rebuilding (over a book of the test's own), and the
// texts in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Gamestate.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/gui/CraftingMenu.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/dragdrop/InventoryReceiver.h"
#include "game/items/InventoryComponent.h"
#include "game/items/InventoryData.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCraftingBook.h"
#include "gui/GuiFixture.h"

namespace {

using grelk::gui::CraftingMenu;
using grelk::gui::GuiData;

std::string craftingText(const CEGUI::Window* widget) { return widget->getText().c_str(); }

bool startsWith(const std::string& whole, const std::string& start) { return whole.rfind(start, 0) == 0; }

class CraftingMenuTest : public guitest::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    grelk::InventoryFactory::registerItemTypes();
    grelk::Gamestate::get().setProcessing(processing);
  }
  void TearDown() override {
    grelk::Gamestate::get().setGui(nullptr);
    grelk::Gamestate::get().setPlayer(nullptr);
    grelk::Gamestate::get().setProcessing(nullptr);
    GuiFixture::TearDown();
  }

  // The window over the book, and the player with its ten-slot inventory.
  void makeMenu(std::shared_ptr<grelk::gui::CraftingBook> book) {
    craftingBook = std::move(book);
    makeGui();
    menu = std::dynamic_pointer_cast<CraftingMenu>(gui->getWindow(grelk::gui::kCraftingMenu));
    ASSERT_NE(menu, nullptr);
    player = std::make_shared<framework::Entity>(framework::Vector4d(3.0, 4.0, 5.0), processing);
    player->setSceneType(grelk::PLAYER);
    inventory = std::make_shared<grelk::InventoryComponent>(10, player);
    player->addComponent(inventory);
    addStarted(player);
    grelk::Gamestate::get().setPlayer(player);
  }
  std::shared_ptr<grelk::InventoryData> data() const { return inventory->getInventoryData(); }
  std::uint32_t count(grelk::InventoryItemType type) const { return data()->countOfType(type); }

  void open() { command(GuiData::kShow, grelk::gui::kCraftingMenu); }
  std::vector<std::int32_t> offered() {
    std::vector<std::int32_t> types;
    onGui([&] { types = menu->getCraftableTypes(); });
    return types;
  }
  bool isOffered(grelk::InventoryItemType type) {
    const std::vector<std::int32_t> types = offered();
    return std::find(types.begin(), types.end(), static_cast<std::int32_t>(type)) != types.end();
  }
  // Clicks the type's button; false when there is none.
  bool click(grelk::InventoryItemType type) {
    bool clicked = false;
    onGui([&] {
      const std::vector<std::int32_t>& types = menu->getCraftableTypes();
      const auto at = std::find(types.begin(), types.end(), static_cast<std::int32_t>(type));
      if (at == types.end()) return;
      CEGUI::Window* button = menu->getItemButtons().at(static_cast<std::size_t>(at - types.begin()));
      CEGUI::WindowEventArgs args(button);
      button->fireEvent(CEGUI::Window::EventMouseClick, args);
      clicked = true;
    });
    return clicked;
  }

  std::shared_ptr<CraftingMenu> menu;
  std::shared_ptr<framework::Entity> player;
  std::shared_ptr<grelk::InventoryComponent> inventory;
};

TEST_F(CraftingMenuTest, AClickOnACoveredRecipeTakesTheIngredientsAndStoresTheItem) {
  makeMenu(std::make_shared<grelk::ItemCraftingBook>());
  ASSERT_EQ(5u, data()->add(5, grelk::ITEM_ROTTEN_BANANA));
  open();
  ASSERT_TRUE(isOffered(grelk::ITEM_FUEL)) << "four rotten bananas make a fuel barrel";

  ASSERT_TRUE(click(grelk::ITEM_FUEL));
  EXPECT_TRUE(testsupport::waitFor([&] { return count(grelk::ITEM_FUEL) == 1; }));
  EXPECT_EQ(1u, count(grelk::ITEM_ROTTEN_BANANA));
  // One rotten banana pays for nothing: the button goes after the craft.
  EXPECT_TRUE(testsupport::waitFor([&] { return !isOffered(grelk::ITEM_FUEL); }));
}

// The player's item bar is shown in the menu while it is open, and is back
// in the inventory window once the menu is hidden, whichever window comes.
TEST_F(CraftingMenuTest, TheItemBarIsLentToTheMenuWhileItIsShown) {
  makeMenu(std::make_shared<grelk::ItemCraftingBook>());
  // Published as the game publishes it: the menu asks the game state.
  grelk::Gamestate::get().setGui(gui);
  const auto hud = std::dynamic_pointer_cast<grelk::gui::InventoryWindow>(gui->getWindow(grelk::gui::kInventoryWindow));
  ASSERT_NE(hud, nullptr);
  const auto barUnder = [&](const std::shared_ptr<grelk::gui::GuiWindow>& window) {
    bool under = false;
    onGui([&] {
      CEGUI::Window* bar = hud->getReceiver();
      under = bar && bar->isAncestor(window->getRootWindow());
    });
    return under;
  };
  ASSERT_TRUE(barUnder(hud));
  for (const std::int32_t next : {grelk::gui::kInventoryWindow, grelk::gui::kExperienceMenu}) {
    SCOPED_TRACE(next);
    open();
    ASSERT_TRUE(testsupport::waitFor([&] { return menu->isVisible(); }));
    EXPECT_TRUE(barUnder(menu)) << "the bar is not in the crafting window";
    EXPECT_FALSE(barUnder(hud));
    command(GuiData::kShow, next);
    ASSERT_TRUE(testsupport::waitFor([&] { return !menu->isVisible(); }));
    EXPECT_TRUE(barUnder(hud)) << "the bar did not come back";
    EXPECT_FALSE(barUnder(menu));
  }
}

TEST_F(CraftingMenuTest, OneBridgeCraftGivesTwoBridges) {
  makeMenu(std::make_shared<grelk::ItemCraftingBook>());
  ASSERT_EQ(6u, data()->add(6, grelk::ITEM_STONE));
  open();
  ASSERT_TRUE(click(grelk::ITEM_BRIDGE));
  EXPECT_TRUE(testsupport::waitFor([&] { return count(grelk::ITEM_BRIDGE) == 2; }));
  EXPECT_EQ(0u, count(grelk::ITEM_STONE));
}

TEST_F(CraftingMenuTest, ARecipeNotCoveredIsNotOfferedAndAStaleClickChangesNothing) {
  makeMenu(std::make_shared<grelk::ItemCraftingBook>());
  data()->add(3, grelk::ITEM_ROTTEN_BANANA);
  open();
  EXPECT_FALSE(isOffered(grelk::ITEM_FUEL));
  EXPECT_FALSE(click(grelk::ITEM_FUEL));

  data()->add(1, grelk::ITEM_ROTTEN_BANANA);
  open();  // each show looks at the inventory again
  ASSERT_TRUE(isOffered(grelk::ITEM_FUEL));
  // The inventory changes behind the open window (eaten, dropped): the
  // button is still there, but the inventory refuses the payment.
  ASSERT_EQ(2u, data()->removeOfType(2, grelk::ITEM_ROTTEN_BANANA));
  ASSERT_TRUE(click(grelk::ITEM_FUEL));
  settle();
  EXPECT_EQ(0u, count(grelk::ITEM_FUEL));
  EXPECT_EQ(2u, count(grelk::ITEM_ROTTEN_BANANA));
}

TEST_F(CraftingMenuTest, TheTitleAndTheTooltipFollowTheLanguage) {
  makeMenu(std::make_shared<grelk::ItemCraftingBook>());
  data()->add(4, grelk::ITEM_ROTTEN_BANANA);
  open();
  onGui([&] {
    const std::string englishTitle = craftingText(menu->getTitle());
    EXPECT_EQ(englishTitle, grelk::getText(grelk::TEXT_CRAFTING_TITLE).c_str());
    menu->showItemTooltip(grelk::ITEM_FUEL);
    const std::string englishName = grelk::getText(grelk::InventoryFactory::getNameText(grelk::ITEM_FUEL)).c_str();
    EXPECT_TRUE(startsWith(craftingText(menu->getTooltip()), englishName + ":\n")) << craftingText(menu->getTooltip());

    grelk::setLanguage(grelk::kLanguageRussianText);
    const std::string russianName = grelk::getText(grelk::InventoryFactory::getNameText(grelk::ITEM_FUEL)).c_str();
    EXPECT_NE(russianName, englishName);
    EXPECT_NE(craftingText(menu->getTitle()), englishTitle);
    EXPECT_EQ(craftingText(menu->getTitle()), grelk::getText(grelk::TEXT_CRAFTING_TITLE).c_str());
    EXPECT_TRUE(startsWith(craftingText(menu->getTooltip()), russianName + ":\n")) << craftingText(menu->getTooltip());

    menu->clearItemTooltip();
    EXPECT_EQ(craftingText(menu->getTooltip()), "");
    grelk::setLanguage(grelk::kLanguageEnglishText);
    EXPECT_EQ(craftingText(menu->getTooltip()), "") << "a cleared tooltip stays empty";
  });
}

// A book whose craftable list the test sets: the window's own rules for
// placing and rebuilding its buttons.
class ListedBook : public grelk::gui::CraftingBook {
 public:
  void setList(std::vector<std::int32_t> list) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_List = std::move(list);
  }
  std::optional<std::vector<std::int32_t>> findCraftable(const EntityPtr&) const override {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_List;
  }
  // Only the first type has an icon.
  std::string getImageFile(std::int32_t type) const override { return type == 1 ? grelk::assets::iconBanana : ""; }
  grelk::Texts getNameText(std::int32_t) const override { return grelk::TEXT_EMPTY; }
  grelk::Texts getDescriptionText(std::int32_t) const override { return grelk::TEXT_EMPTY; }
  std::vector<Ingredient> getIngredients(std::int32_t) const override { return {}; }
  void payRecipe(const EntityPtr&, std::int32_t, std::function<void(bool)>) const override {}
  Crafted craft(std::int32_t, const framework::Vector4d&) const override { return {}; }

 private:
  mutable std::mutex m_Lock;
  std::vector<std::int32_t> m_List;
};

TEST_F(CraftingMenuTest, ButtonsFillColumnsOfEightAndAreRebuiltOnlyWhenTheListChanges) {
  const auto book = std::make_shared<ListedBook>();
  book->setList({1, 2, 3, 4, 5, 6, 7, 8, 9});
  makeMenu(book);
  open();
  std::vector<CEGUI::Window*> first;
  onGui([&] {
    first = menu->getItemButtons();
    ASSERT_EQ(9u, first.size());
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_FLOAT_EQ(first[i]->getXPosition().d_scale, 0.2f);
      EXPECT_FLOAT_EQ(first[i]->getYPosition().d_scale, 0.15f + static_cast<float>(0.08 * static_cast<double>(i)));
    }
    EXPECT_FLOAT_EQ(first[7]->getYPosition().d_scale, 0.71f);
    EXPECT_FLOAT_EQ(first[8]->getXPosition().d_scale, 0.28f);
    EXPECT_FLOAT_EQ(first[8]->getYPosition().d_scale, 0.15f);
    EXPECT_FLOAT_EQ(first[8]->getWidth().d_scale, 0.08f);
    EXPECT_EQ(std::string(first[8]->getProperty("Image").c_str()), grelk::assets::iconNone)
        << "a type without an icon shows the empty one";
  });

  open();
  onGui([&] { EXPECT_EQ(menu->getItemButtons(), first) << "the same list keeps its buttons"; });

  book->setList({2, 1, 3, 4, 5, 6, 7, 8, 9});
  open();
  onGui([&] {
    EXPECT_EQ(menu->getCraftableTypes(), (std::vector<std::int32_t>{2, 1, 3, 4, 5, 6, 7, 8, 9}));
    const std::vector<CEGUI::Window*>& buttons = menu->getItemButtons();
    ASSERT_EQ(9u, buttons.size());
    EXPECT_EQ(std::string(buttons[0]->getProperty("Image").c_str()), grelk::assets::iconNone);
    EXPECT_EQ(std::string(buttons[1]->getProperty("Image").c_str()), grelk::assets::iconBanana);
    // The title, the tooltip and the new buttons: the old ones are gone.
    EXPECT_EQ(11u, buttons[0]->getParent()->getChildCount());
  });

  book->setList({});
  open();
  onGui([&] { EXPECT_TRUE(menu->getItemButtons().empty()) << "nothing craftable, no buttons"; });
}

// A book whose one recipe is always paid and makes an object that is no
// inventory item (as the storehouse and the buddy are).
class ObjectBook : public ListedBook {
 public:
  explicit ObjectBook(std::shared_ptr<framework::Processing> processing) : m_Processing(std::move(processing)) {
    setList({101});
  }
  void payRecipe(const EntityPtr&, std::int32_t, std::function<void(bool)> answer) const override { answer(true); }
  Crafted craft(std::int32_t, const framework::Vector4d& position) const override {
    Crafted crafted;
    crafted.entity = std::make_shared<framework::Entity>(position, m_Processing);
    made = crafted.entity;
    return crafted;
  }
  mutable std::shared_ptr<framework::Entity> made;

 private:
  std::shared_ptr<framework::Processing> m_Processing;
};

TEST_F(CraftingMenuTest, AnObjectIsPlacedWhereThePlayerStandsAndTheInventoryWindowOpens) {
  const auto book = std::make_shared<ObjectBook>(processing);
  makeMenu(book);
  open();
  ASSERT_TRUE(click(grelk::ITEM_WOODEN_STOREHOUSE));
  ASSERT_NE(book->made, nullptr);
  EXPECT_EQ(book->made->getPosition(), player->getPosition());
  EXPECT_EQ(commands().back(), std::make_pair(GuiData::kShow, std::int32_t{grelk::gui::kInventoryWindow}));
  EXPECT_TRUE(testsupport::waitFor([&] {
    processing->requestFrame();
    return book->made->getStage() == 2;
  })) << "the object enters the world";
  EXPECT_EQ(0u, data()->countOfType(grelk::ITEM_WOODEN_STOREHOUSE)) << "and not the inventory";
  book->made.reset();
}

}  // namespace
