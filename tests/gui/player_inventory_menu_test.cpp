// The player inventory menu over a real player with a real inventory
// component: each show asks the player's inventory for its contents and
// fills the grid with one picture per filled slot (never twice), the
// pointer over a picture shows the item's texts and recipes, leaving it
// empties them, and the shown text follows the language.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <string>
#include <vector>

#include "game/entities/SceneType.h"
#include "game/gui/TextTable.h"
#include "game/items/InventoryComponent.h"
#include "gui/InventoryWindowsFixture.h"

namespace {

using grelk::ITEM_BANANA;
using grelk::ITEM_BANANA_SPLIT;
using grelk::ITEM_STICK;
using grelk::ITEM_SUGAR;
using guitest::InventoryWindowsFixture;

// Shows the inventory menu for a live player entity and checks its grid and description against
// the player's bag. SetUp attaches the bag, adds the entity and waits until it has started; the
// tests then fill the bag directly, send a show command and read the result through pictures and
// description. hover stands in for the pointer. The expected texts come from the text table in the
// language of the moment, so they have to be built while the language under test is set.
class PlayerInventoryMenuTest : public InventoryWindowsFixture {
 protected:
  void SetUp() override {
    InventoryWindowsFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function. Without this check the
    // lines below would go on with a fixture that is only half built.
    if (HasFatalFailure()) return;
    body = std::make_shared<framework::Entity>(framework::Entity::Position(), processing);
    body->setSceneType(grelk::PLAYER);
    // The component is given its owner here and is attached to it on the next line. Both happen
    // before the entity is added to processing, so it starts as a player that already has its bag.
    bag = std::make_shared<grelk::InventoryComponent>(10, body);
    body->addComponent(bag);
    processing->addEntityWithCallback(body, {}, true);
    // The explore request is heard once the player has started.
    ASSERT_TRUE(testsupport::waitFor([&] { return body->getStage() == 2; }));
  }

  // The item types of the grid's pictures, in grid order.
  std::vector<std::string> pictures() {
    // Walks the grid row by row, left to right, and skips cells that are empty or carry no
    // ItemType. The types are numbers kept as text, so the tests compare them with std::to_string
    // of the item.
    std::vector<std::string> types;
    onGui([&] {
      CEGUI::GridLayoutContainer* grid = menu->getGrid();
      for (std::size_t y = 0; y < grid->getGridHeight(); ++y) {
        for (std::size_t x = 0; x < grid->getGridWidth(); ++x) {
          CEGUI::Window* cell = grid->getChildAtPosition(x, y);
          if (cell && cell->isUserStringDefined("ItemType")) types.emplace_back(cell->getUserString("ItemType").c_str());
        }
      }
    });
    return types;
  }
  CEGUI::Window* picture(std::size_t index) {
    CEGUI::Window* found = nullptr;
    onGui([&] {
      CEGUI::GridLayoutContainer* grid = menu->getGrid();
      // Turns a running number into column and row: in a grid 5 wide, index 7 gives column 2 and
      // row 1. It counts cells, so it agrees with the order of pictures only while the pictures
      // fill the grid from its first cell without gaps.
      found = grid->getChildAtPosition(index % grid->getGridWidth(), index / grid->getGridWidth());
    });
    return found;
  }
  void hover(CEGUI::Window* target, const CEGUI::String& event) {
    // Fires the event at the widget directly; no pointer moves, so leaving has to be fired as an
    // event of its own.
    onGui([&] {
      CEGUI::MouseEventArgs args(target);
      target->fireEvent(event, args);
    });
  }
  std::string description() {
    std::string text;
    onGui([&] { text = menu->getDescription()->getText().c_str(); });
    return text;
  }
  static std::string text(grelk::Texts id) { return grelk::getText(id).c_str(); }
  static std::string nameOf(std::int64_t type) { return text(grelk::InventoryFactory::getNameText(type)); }
  static std::string descriptionOf(std::int64_t type) {
    return text(grelk::InventoryFactory::getDescriptionText(type));
  }
  static std::string imageOf(std::int64_t type) {
    // The tag with which CEGUI puts a picture inside a text; searching for it finds an ingredient
    // in the description.
    return "[image='" + grelk::InventoryFactory::getImageFile(type) + "']";
  }

  std::shared_ptr<framework::Entity> body;
  std::shared_ptr<grelk::InventoryComponent> bag;
};

TEST_F(PlayerInventoryMenuTest, AnEmptyInventoryShowsAnEmptyFiveByFiveGrid) {
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  // The menu has to show the very object that the bag holds, not merely equal contents.
  EXPECT_EQ(menu->getShownInventory(), bag->getInventoryData()) << "the player's inventory answered the show";
  onGui([&] {
    EXPECT_EQ(menu->getGrid()->getGridWidth(), 5u);
    EXPECT_EQ(menu->getGrid()->getGridHeight(), 5u);
  });
  EXPECT_TRUE(pictures().empty());
}

TEST_F(PlayerInventoryMenuTest, EachShowShowsEveryFilledSlotOnceFromTheCurrentInventory) {
  // 12 sticks take two slots, so one call to add gives two stick pictures, and the sugar follows
  // in the third.
  bag->getInventoryData()->add(12, ITEM_STICK);
  bag->getInventoryData()->add(1, ITEM_SUGAR);
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  const std::string stick = std::to_string(ITEM_STICK);
  const std::string sugar = std::to_string(ITEM_SUGAR);
  EXPECT_EQ(pictures(), (std::vector<std::string>{stick, stick, sugar}));

  command(grelk::gui::GuiData::kShow, grelk::gui::kInventoryWindow);
  // Added while another window is shown, so the banana can appear only if the next show reads the
  // inventory again.
  bag->getInventoryData()->add(1, ITEM_BANANA);
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  EXPECT_EQ(pictures(), (std::vector<std::string>{stick, stick, sugar, std::to_string(ITEM_BANANA)}));
  // A show while the menu is already open. If the pictures were added to the old ones, there would
  // be 8 and not 4.
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  EXPECT_EQ(pictures().size(), 4u);
}

TEST_F(PlayerInventoryMenuTest, ThePointerOverAnItemShowsItsTextsAndRecipesAndLeavingEmptiesThem) {
  bag->getInventoryData()->add(1, ITEM_BANANA_SPLIT);
  bag->getInventoryData()->add(1, ITEM_BANANA);
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  // The two pictures have to exist before picture(0) and picture(1) are hovered.
  ASSERT_EQ(pictures().size(), 2u);

  // The banana split is crafted from 2 bananas and 5 sugar.
  hover(picture(0), CEGUI::Window::EventMouseEntersArea);
  const std::string split = description();
  const std::string head = nameOf(ITEM_BANANA_SPLIT) + "\n\n" + descriptionOf(ITEM_BANANA_SPLIT) + "\n\n";
  // rfind with position 0 can match only at the very start, so this reads as "starts with".
  EXPECT_EQ(split.rfind(head, 0), 0u) << split;
  const std::size_t crafted = split.find(text(grelk::TEXT_CRAFTED_WITH) + ":\n");
  ASSERT_NE(crafted, std::string::npos) << split;
  // The amounts are searched for from the recipe heading onwards, so a "2x" earlier in the text
  // could not be taken for one. Each amount has to stand before the picture of its ingredient.
  const std::size_t bananas = split.find("2x", crafted);
  const std::size_t sugar = split.find("5x", crafted);
  ASSERT_NE(bananas, std::string::npos) << split;
  ASSERT_NE(sugar, std::string::npos) << split;
  EXPECT_LT(bananas, split.find(imageOf(ITEM_BANANA)));
  EXPECT_LT(sugar, split.find(imageOf(ITEM_SUGAR)));
  EXPECT_EQ(split.find(text(grelk::TEXT_INGREDIENT_IN)), std::string::npos) << "nothing is made of it";

  hover(picture(0), CEGUI::Window::EventMouseLeavesArea);
  EXPECT_EQ(description(), "");

  // The banana has no recipe and goes into four others.
  hover(picture(1), CEGUI::Window::EventMouseEntersArea);
  const std::string banana = description();
  // The heading for uses follows the item's description directly, which leaves no room for a
  // recipe section between them.
  const std::string uses = nameOf(ITEM_BANANA) + "\n\n" + descriptionOf(ITEM_BANANA) + "\n\n" +
                           text(grelk::TEXT_INGREDIENT_IN) + ":\n";
  EXPECT_EQ(banana.rfind(uses, 0), 0u) << banana;
  EXPECT_EQ(banana.find(text(grelk::TEXT_CRAFTED_WITH)), std::string::npos);
  // The search starts behind the heading, so the picture has to belong to the list of uses.
  EXPECT_NE(banana.find(imageOf(ITEM_BANANA_SPLIT), uses.size()), std::string::npos) << banana;
  EXPECT_EQ(banana.substr(banana.size() - 2), "\n\n");
}

TEST_F(PlayerInventoryMenuTest, TheShownTextFollowsTheLanguage) {
  bag->getInventoryData()->add(1, ITEM_STICK);
  command(grelk::gui::GuiData::kShow, grelk::gui::kPlayerInventoryMenu);
  hover(picture(0), CEGUI::Window::EventMouseEntersArea);
  const std::string english = description();
  EXPECT_EQ(english.rfind(nameOf(ITEM_STICK) + "\n\n", 0), 0u) << english;

  onGui([&] { grelk::setLanguage(grelk::kLanguageRussianText); });
  settle();
  // The pointer event is not fired again: the text already shown has to be rebuilt by the language
  // change itself.
  const std::string russian = description();
  EXPECT_NE(russian, english);
  EXPECT_EQ(russian.rfind(nameOf(ITEM_STICK) + "\n\n" + descriptionOf(ITEM_STICK) + "\n\n", 0), 0u) << russian;
  EXPECT_NE(russian.find(text(grelk::TEXT_INGREDIENT_IN)), std::string::npos) << russian;

  onGui([&] { grelk::setLanguage(grelk::kLanguageEnglishText); });
  settle();
  // Exact equality with the first text also shows that rebuilding replaces the old text and adds
  // nothing to it.
  EXPECT_EQ(description(), english);
}

}  // namespace
