// Every scene type of the spawn table makes its entity with its model, its
// kind and, where destroying it leaves materials, its rest resources; every
// other scene type makes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/HeavyObject.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/Portal.h"
#include "game/app/GameContent.h"
#include "game/creatures/robots/RobotMoving.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/items/objects/StaticObject.h"
#include "game/items/production/RestResourcesComponent.h"
#include "tests/items/objects/ObjectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace spawn_by_scene_type_test {

using namespace grelk;
using objectstest::Vector4d;

// Makes an entity for each listed scene type and compares what came out with a table of expected
// meshes and leftovers. The model is reached through the concrete class, so the helper here tries
// the classes in turn and gives an empty name when none fits or there is no model. Spawning only
// returns the entity; the test adds it to the world, checks it and removes it again before the
// next case. The fixture keeps the game's makers installed during each test, as some kinds are
// items.
std::string meshOf(const framework::Entity& entity) {
  std::shared_ptr<framework::Model> model;
  // These are separate ifs, not a chain: should an entity match more than one class, the last
  // match decides.
  if (auto* e = dynamic_cast<const StaticObject*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const HeavyObject*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const InventoryEntity*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const RobotMoving*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const MineGrelk*>(&entity)) model = e->getModel();
  return model ? model->getMeshFileName() : std::string();
}

class Spawning : public objectstest::WorldObjectsFixture {
 protected:
  void SetUp() override {
    objectstest::WorldObjectsFixture::SetUp();
    // Installed after the base fixture is up and reset before it goes down, so the makers exist
    // for as long as spawning can be asked for.
    content.emplace();
  }
  void TearDown() override {
    content.reset();
    objectstest::WorldObjectsFixture::TearDown();
  }
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

TEST_F(Spawning, EveryKindOfTheTableIsMadeWithItsModelAndKind) {
  struct Case {
    std::uint32_t sceneType;
    std::string mesh;
    // True when the entity must carry a RestResourcesComponent, and false when it must have none;
    // both directions are checked.
    bool leavesMaterials;
  };
  const Case cases[] = {
      {AXE, assets::meshAxe, false},
      {DRILL, assets::meshDrill, false},
      {START_OBJECT, assets::meshWoodPlank, true},
      {PORTAL, assets::meshPortal, false},
      {OIL_REFINERY, assets::meshOilPlatform, true},
      {WOOD_LOG, assets::meshWoodLog, true},
      {FENCE, assets::meshFenceDamaged, true},
      {METAL_TREE, assets::meshTreeBreathing, true},
      {DROVEN_HOUSE, assets::meshHouseDroven, false},
      {BOMB_GUN, assets::meshMiniBomb, false},
      {DIRT_BOMB_TOOL, assets::meshSphere, false},
      {WEAPON_BLUE_EYE, assets::meshBlueEye, false},
      {CANNON, assets::meshLauncher, false},
      {GRELK_MINE_BOMB, assets::meshMine, true},
      {ROBOT_MOVING, assets::meshRobot2, true},
  };
  // Three different coordinates, one of them negative, so a swapped axis or a lost sign would
  // show.
  const Vector4d at(4.0, 2.0, -3.0, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE("scene type " + std::to_string(c.sceneType));
    std::shared_ptr<framework::Entity> entity = spawnEntityBySceneType(c.sceneType, at);
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(listed(entity)) << "the caller adds it";
    // An entity of an unknown class gives an empty mesh name, so an empty expected name would let
    // the comparison below pass for nothing.
    EXPECT_FALSE(c.mesh.empty());
    EXPECT_EQ(meshOf(*entity), c.mesh);
    // Scene type, position and components are read after the entity has joined the world, so
    // whatever joining sets up is included.
    addEntity(entity);
    EXPECT_TRUE(listed(entity));
    EXPECT_EQ(entity->getSceneType(), c.sceneType);
    components_test::expectVector(at, entity->getPosition());
    EXPECT_EQ(entity->getComponent<RestResourcesComponent>() != nullptr, c.leavesMaterials);
    // Removed within the loop, followed by a frame, so that the cases do not pile up at the same
    // place.
    processing->removeEntity(entity);
    frame();
  }
}

// The robot head's models hang on its parts' nodes, not its own.
TEST_F(Spawning, TheRobotHeadIsMadeByItsSceneType) {
  // No mesh is compared here, because meshOf would find no model on the head itself.
  std::shared_ptr<framework::Entity> head = spawnEntityBySceneType(ROBOT_HEAD, Vector4d(1.0, 2.0, 3.0, 0.0));
  ASSERT_NE(head, nullptr);
  addEntity(head);
  EXPECT_EQ(head->getSceneType(), ROBOT_HEAD);
  processing->removeEntity(head);
  frame();
}

TEST_F(Spawning, SceneTypesOutsideTheTableMakeNothing) {
  // Mixes single gaps between known kinds, the value 0 and numbers far outside; the loops below
  // add whole ranges. 9 is left out between 1 to 8 and 10 to 15.
  std::vector<std::uint32_t> outside{0, 18, 22, 23, 26, 27, 28, 29, 32, 99, 205, 206, 1000};
  for (std::uint32_t type = 1; type <= 8; ++type) outside.push_back(type);
  for (std::uint32_t type = 10; type <= 15; ++type) outside.push_back(type);
  for (std::uint32_t type = 100; type <= 103; ++type) outside.push_back(type);
  for (std::uint32_t type : {202u, 203u}) outside.push_back(type);
  // A null result is the expected answer for an unknown kind, not an error. The type is printed on
  // failure, since the loop sets no trace.
  for (std::uint32_t type : outside) EXPECT_EQ(spawnEntityBySceneType(type, Vector4d()), nullptr) << type;
}

}  // namespace spawn_by_scene_type_test
