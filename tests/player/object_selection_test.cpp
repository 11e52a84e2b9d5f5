// The world's objects carry the view-ray highlight once the game's content
// is registered (the items module reaches the player's component through a
// maker the program entry plugs in), each with the size its kind gives it;
// an object carrying only the highlight counts as pickable on contact.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/ComponentTestSupport.h"
#include "framework/components/Pickable.h"
#include "framework/rendering/Model.h"
#include "game/app/GameContent.h"
#include "game/items/InventoryComponent.h"
#include "game/items/SelectableObject.h"
#include "game/items/WoodenTower.h"
#include "game/items/objects/BridgeStart.h"
#include "game/items/objects/Portal.h"
#include "game/items/plants/Stone.h"
#include "game/player/GhostComponent.h"
#include "game/player/SelectableWithRaycastComponent.h"
#include "tests/support/WaitFor.h"

namespace object_selection_test {

using framework::Vector4d;
using grelk::SelectableWithRaycastComponent;

// Brings real world objects up with the game's content registered and checks which components join
// them. An object is added to processing and frames are run until its set-up has attached the
// expected component, as this does not happen at construction. The content is installed before the
// base fixture starts, and goes only after the entities have been let go. One test removes it
// early to show that the highlight depends on it.
class ObjectSelection : public components_test::ComponentFixture {
 protected:
  void beforeStart() override { content.emplace(); }
  void dropHandles() override {
    entities.clear();
    content.reset();
  }

  // Adds the entity and runs frames until its highlight appears. On a timeout it records a failure
  // and returns null, so callers check the result before using it. The entity is also kept in
  // entities until dropHandles.
  std::shared_ptr<SelectableWithRaycastComponent> broughtUp(const std::shared_ptr<framework::Entity>& entity) {
    entities.push_back(entity);
    processing->addEntity(entity);
    std::shared_ptr<SelectableWithRaycastComponent> found;
    EXPECT_TRUE(testsupport::waitFor([&] {
      frame();
      found = entity->getComponent<SelectableWithRaycastComponent>();
      return found != nullptr;
    })) << "no highlight joined the object";
    return found;
  }

  std::vector<std::shared_ptr<framework::Entity>> entities;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

TEST_F(ObjectSelection, EachKindOfObjectCarriesItsHighlightWithItsSize) {
  struct Case {
    std::string what;
    std::function<std::shared_ptr<framework::Entity>()> make;
    double size;
  };
  const Vector4d at(3.0, 1.0, -2.0, 0.0);
  // The sizes are averages over three lengths: the bridge post gives (0.1 + 1.2 + 0.1) / 3, about
  // 0.467, and the selectable object twice the mean of 0.3, 0.6 and 0.9, which is 1.2.
  const Case cases[] = {
      {"stone", [&] { return grelk::createStoneEntity(at, 2.0); }, 0.4},
      {"portal", [&] { return grelk::createPortalEntity(at); }, 0.5},
      {"bridge post", [&] { return grelk::createBridgeStartEntity(at); }, (0.1 + 1.2 + 0.1) / 3.0},
      {"built storehouse", [&] { return std::make_shared<grelk::WoodenTower>(at, processing, false); }, 0.7},
      {"selectable object",
       [&] {
         return std::make_shared<grelk::SelectableObject>(at, std::make_shared<framework::Model>("stick.obj"),
                                                          Vector4d(0.3, 0.6, 0.9, 0.0), Vector4d(1.0, 1.0, 1.0, 0.0),
                                                          0.0, processing);
       },
       2.0 * (0.3 + 0.6 + 0.9) / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto highlight = broughtUp(c.make());
    ASSERT_NE(highlight, nullptr);
    EXPECT_DOUBLE_EQ(highlight->getSize(), c.size);
  }
}

// With a mass of 0 the stone gets no Pickable, so hasPickableComponent can answer true only
// because of the highlight.
TEST_F(ObjectSelection, AStoneWithoutMassIsPickableThroughItsHighlightAlone) {
  const auto stone = grelk::createStoneEntity(Vector4d(), 0.0);
  ASSERT_NE(broughtUp(stone), nullptr);
  EXPECT_EQ(stone->getComponent<framework::component::Pickable>(), nullptr);
  EXPECT_TRUE(grelk::hasPickableComponent(*stone));
}

TEST_F(ObjectSelection, AStorehouseHandedOverToPlaceIsCarriedAsAGhostUntilPlaced) {
  const auto storehouse = grelk::createWoodenStorehouse(Vector4d(1.0, 2.0, 3.0, 0.0));
  entities.push_back(storehouse);
  processing->addEntity(storehouse);
  // Waits for the ghost rather than using broughtUp, which would wait for a highlight that must
  // not come.
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    return storehouse->getComponent<grelk::GhostComponent>() != nullptr;
  }));
  EXPECT_EQ(storehouse->getComponent<SelectableWithRaycastComponent>(), nullptr) << "a preview is not built yet";
}

TEST_F(ObjectSelection, WithoutTheGamesContentObjectsCarryNoHighlight) {
  // Removed before the stone is made, so no highlight maker is in place during its set-up. The
  // later reset in dropHandles then finds it empty and does nothing.
  content.reset();
  const auto stone = grelk::createStoneEntity(Vector4d(), 0.0);
  entities.push_back(stone);
  addEntity(stone);
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    return stone->getStage() == 2;
  }));
  // One more frame after set-up, so a highlight that joined late would still be noticed.
  frame();
  EXPECT_EQ(stone->getComponent<SelectableWithRaycastComponent>(), nullptr);
  EXPECT_FALSE(grelk::hasPickableComponent(*stone));
}

}  // namespace object_selection_test
