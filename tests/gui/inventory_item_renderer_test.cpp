// The item windows' renderer: the look's imagery follows the drag state
// ("Normal", "DraggingValidTarget", "DraggingInvalidTarget"); any other
// window shows "Enabled" or "Disabled".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/dragdrop/InventoryItemRenderer.h"
#include "gui/DragDropToolkit.h"
#include "gui/RecordingImage.h"

namespace {

using grelk::gui::InventoryItem;
using grelk::gui::InventoryReceiver;

// These names drive the recorded images, the generated look and the check of the game's own look,
// so a state added here takes part in all three.
const char* const kStates[] = {"Enabled", "Disabled", "Normal", "DraggingValidTarget", "DraggingInvalidTarget"};

// One look whose every state draws an image named after the state.
std::string lookWithOneImagePerState() {
  std::string xml = "<?xml version=\"1.0\" ?><Falagard version=\"7\"><WidgetLook name=\"DragDropTest/Look\">";
  for (const char* state : kStates)
    xml += std::string("<ImagerySection name=\"") + state + "\"><ImageryComponent><Image name=\"DragDropTest/" +
           state + "\"/></ImageryComponent></ImagerySection>";
  for (const char* state : kStates)
    xml += std::string("<StateImagery name=\"") + state + "\"><Layer><Section section=\"" + state +
           "\"/></Layer></StateImagery>";
  return xml + "</WidgetLook></Falagard>";
}

class InventoryItemRendererTest : public ::testing::Test {
 protected:
  InventoryItemRendererTest() {
    for (const char* state : kStates) guitest::RecordingImage::ensure(std::string("DragDropTest/") + state);
    // The constructor runs for each test, but looks and window mappings live in toolkit singletons
    // that outlast one test, so they are registered only when the look is not there yet.
    if (!CEGUI::WidgetLookManager::getSingleton().isWidgetLookAvailable("DragDropTest/Look")) {
      CEGUI::WidgetLookManager::getSingleton().parseLookNFeelSpecificationFromString(lookWithOneImagePerState());
      CEGUI::WindowFactoryManager& windows = CEGUI::WindowFactoryManager::getSingleton();
      // Both mappings share the look and the renderer and differ only in the window class, so a
      // difference in what is drawn comes from the window itself.
      windows.addFalagardWindowMapping("DragDropTest/Item", InventoryItem::WidgetTypeName, "DragDropTest/Look",
                                       grelk::gui::InventoryItemRenderer::TypeName);
      windows.addFalagardWindowMapping("DragDropTest/Plain", "DefaultWindow", "DragDropTest/Look",
                                       grelk::gui::InventoryItemRenderer::TypeName);
    }
  }

  // The names of the images the window's renderer draws.
  static std::vector<std::string> drawnBy(CEGUI::Window& window) {
    std::vector<std::string> names;
    // The qualification is needed: a bare drawnBy would find this member, which hides the free
    // function of the same name.
    for (const guitest::RecordedDraw& draw : guitest::drawnBy(window)) names.push_back(draw.image);
    return names;
  }

  CEGUI::Window& create(const CEGUI::String& type) {
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type);
    screen.root().addChild(window);
    return *window;
  }

  // Members are built before the constructor's body runs, so the screen already exists when that
  // body asks for the toolkit's singletons.
  guitest::DragDropScreen screen;
};

using Drawn = std::vector<std::string>;

TEST_F(InventoryItemRendererTest, AnItemShowsItsDragState) {
  InventoryReceiver& receiver = screen.addReceiver(100.0f, 100.0f, 4, 1);
  // The cast is unchecked and holds only because the mapping builds this type on InventoryItem.
  // Windows made here do not come from makeItem, so the item's grid size has to be set before it
  // is placed.
  auto& item = static_cast<InventoryItem&>(create("DragDropTest/Item"));
  item.setGridSize(1, 1);
  ASSERT_TRUE(receiver.placeItem(item, 0, 0));
  ASSERT_TRUE(receiver.placeItem(screen.makeItem(1, 1), 3, 0));
  EXPECT_EQ(drawnBy(item), Drawn{"DragDropTest/Normal"});

  // The item lies in column 0, x 100 to 200, and is dragged to x 250, the free column 1, with the
  // button still held. Moving on to y 450 leaves the one-row receiver, which ends at y 200, so the
  // target turns invalid until the release ends the drag.
  screen.drag(CEGUI::Vector2f(150.0f, 150.0f), CEGUI::Vector2f(250.0f, 150.0f), false);
  ASSERT_TRUE(item.isBeingDragged());
  EXPECT_EQ(drawnBy(item), Drawn{"DragDropTest/DraggingValidTarget"});
  screen.moveTo(CEGUI::Vector2f(250.0f, 450.0f));
  EXPECT_EQ(drawnBy(item), Drawn{"DragDropTest/DraggingInvalidTarget"});
  screen.release();
  EXPECT_EQ(drawnBy(item), Drawn{"DragDropTest/Normal"});
}

TEST_F(InventoryItemRendererTest, AnyOtherWindowShowsWhetherItIsEnabled) {
  CEGUI::Window& plain = create("DragDropTest/Plain");
  EXPECT_EQ(drawnBy(plain), Drawn{"DragDropTest/Enabled"});
  plain.setEnabled(false);
  EXPECT_EQ(drawnBy(plain), Drawn{"DragDropTest/Disabled"});
}

TEST(InventoryItemLookTest, TheGamesItemLookHasEveryStateTheRendererDraws) {
  guitest::nullToolkitWithVanilla();
  CEGUI::WidgetLookManager& looks = CEGUI::WidgetLookManager::getSingleton();
  // The look manager is shared by the tests of the process, so the file is parsed only if no
  // earlier test has loaded it.
  if (!looks.isWidgetLookAvailable("TaharezLook/InventoryItem"))
    looks.parseLookNFeelSpecificationFromFile(grelk::assets::guiInventoryLookFile);
  const CEGUI::WidgetLookFeel& look = looks.getWidgetLook("TaharezLook/InventoryItem");
  for (const char* state : kStates) EXPECT_TRUE(look.isStateImageryPresent(state)) << state;
}

}  // namespace
