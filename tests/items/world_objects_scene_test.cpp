// World objects with their scene nodes (Irrlicht's null driver on a render
// worker of its own) and their bodies in the real physics world: the
// storehouse's tower and glow sphere, the chest's open box of four walls,
// and the selectable object.
#include <gtest/gtest.h>

#include <memory>

#include "components/BodyTestSupport.h"
#include "framework/NodeComponent.h"
#include "framework/components/Pickable.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/graphics/Graphics.h"
#include "game/scene/NodeFactory.h"
#include "game/items/Chest.h"
#include "game/items/InventoryFactory.h"
#include "game/items/SelectableObject.h"
#include "game/items/WoodenTower.h"
#include "graphics/NullDriverBodyFixture.h"
#include "tests/support/WaitFor.h"

namespace world_objects_scene_test {

using namespace grelk;
using components_test::BodyPtr;
using framework::Vector4d;

// Base fixture with a render worker and a physics world, so that nodes and bodies can be checked
// on one and the same object.
class WorldObjectsScene : public tarvok_test::NullDriverBodyFixture {
 protected:
  // The base comes first because the floor needs its physics world. The floor has mass 0 and
  // therefore stays where it is.
  void SetUp() override {
    NullDriverBodyFixture::SetUp();
    InventoryFactory::registerItemTypes();
    // Bodies come to rest on this floor, top face at height 0.
    addBodyEntity(Vector4d(), 0, slab());
  }
  static BodyPtr bodyOf(const framework::Entity& entity) {
    return entity.getComponent<framework::component::PhysicsComponent>();
  }
  // Looks only at the direct children of the parent and compares pointers; a node deeper in the
  // tree is not found.
  static bool isSubComponent(const NodePtr& parent, const NodePtr& child) {
    for (const auto& sub : parent->getSubComponents())
      if (sub == child) return true;
    return false;
  }
};

TEST_F(WorldObjectsScene, AStorehouseBuiltAwayFromTheOriginHasATowerWithAGlowSphere) {
  // How a storehouse is made and which nodes it should then have. A preview that has been set down
  // gets a node but no glow node; one at the origin gets neither, yet it is still a storehouse.
  struct Case {
    const char* what;
    Vector4d at;
    bool placing;
    bool node;
    bool glow;
  };
  const Case cases[] = {
      {"built at once", Vector4d(2.0, 0.0, 2.0), false, true, true},
      {"set down by the player", Vector4d(-2.0, 0.0, 2.0), true, true, false},
      {"at the origin", Vector4d(), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tower = std::make_shared<WoodenTower>(c.at, processing, c.placing);
    bringUp(tower);
    // The preview has to be up before it can be set down, and the frame after the message lets its
    // node be made before it is asked for.
    if (c.placing) {
      tower->sendMessage(framework::messages::PlacePreviewMessage());
      frame();
    }
    const NodePtr node = tower->getNode();
    // Ends the test on a mismatch, because isSubComponent() follows this pointer in the glow case.
    ASSERT_EQ(c.node, node != nullptr);
    EXPECT_EQ(c.glow, tower->getGlowNode() != nullptr);
    if (c.glow) {
      EXPECT_TRUE(isSubComponent(node, tower->getGlowNode())) << "the sphere moves with the tower";
    }
    EXPECT_EQ(WOODEN_STOREHOUSE, tower->getSceneType());
  }
}

// Lets the chest fall from height 2.0 and checks that it comes to rest. Its body is made of four
// child shapes, one for each wall.
TEST_F(WorldObjectsScene, AChestIsAnOpenBoxOfFourWallsThatFallsAndRests) {
  auto chest = std::make_shared<Chest>(Vector4d(0.0, 2.0, 0.0), processing);
  bringUp(chest);
  EXPECT_TRUE(chest->getNode());
  const BodyPtr body = bodyOf(*chest);
  ASSERT_TRUE(body);
  EXPECT_EQ(4u, body->getChildren().size());
  EXPECT_TRUE(inWorld(body));
  simulateSeconds(3.0);
  // The walls are 0.7 high: resting on the floor, the centre is 0.35 up.
  const btVector3 origin = originOf(body);
  EXPECT_NEAR(0.35, origin.y(), 0.05);
  // The height alone could be met by a chest just passing through it; a speed near zero shows that
  // it lies still.
  EXPECT_NEAR(0.0, velocityOf(body).length(), 0.05);
  // Unlike the storehouse, a chest has no scene type even after it has joined, so it cannot be
  // found by one.
  EXPECT_EQ(NO_SCENE_TYPE, chest->getSceneType());
}

// The mass decides both things: with 0 the object hangs at its starting height of 2.0 and is not
// pickable, with 2.0 it falls and is.
TEST_F(WorldObjectsScene, ASelectableObjectIsPickableAndFallsOnlyWithMass) {
  struct Case {
    double mass;
    bool pickable;
    double restingHeight;
  };
  const auto model = std::make_shared<framework::Model>(assets::meshBox);
  // Moves on by 3 for each object, to -3 and then 0, so the second one does not meet the first,
  // which is still in the world.
  double x = -3.0;
  for (const Case& c : {Case{0.0, false, 2.0}, Case{2.0, true, 0.25}}) {
    SCOPED_TRACE(c.mass);
    auto object = std::make_shared<SelectableObject>(Vector4d(x, 2.0, 0.0), model, Vector4d(1, 1, 1),
                                                     Vector4d(0.5, 0.5, 0.5), c.mass, processing);
    x += 3.0;
    bringUp(object);
    EXPECT_TRUE(object->getNode());
    EXPECT_EQ(c.pickable, object->getComponent<framework::component::Pickable>() != nullptr);
    const BodyPtr body = bodyOf(*object);
    ASSERT_TRUE(body);
    simulateSeconds(2.0);
    // The falling cube has an edge of 0.5, so at rest on the floor at height 0 its centre is at
    // 0.25.
    EXPECT_NEAR(c.restingHeight, originOf(body).y(), 0.05);
  }
}

}  // namespace world_objects_scene_test
