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
#include "game/items/objects/SpawnBySceneType.h"
#include "game/creatures/grelks/MineGrelk.h"
#include "game/items/objects/StaticObject.h"
#include "game/items/production/RestResourcesComponent.h"
#include "tests/items/objects/ObjectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace spawn_by_scene_type_test {

using namespace grelk;
using objectstest::Vector4d;

std::string meshOf(const framework::Entity& entity) {
  std::shared_ptr<framework::Model> model;
  if (auto* e = dynamic_cast<const StaticObject*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const HeavyObject*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const InventoryEntity*>(&entity)) model = e->getModel();
  if (auto* e = dynamic_cast<const MineGrelk*>(&entity)) model = e->getModel();
  return model ? model->getMeshFileName() : std::string();
}

class Spawning : public objectstest::WorldObjectsFixture {
 protected:
  void SetUp() override {
    objectstest::WorldObjectsFixture::SetUp();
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
    bool leavesMaterials;
    bool standIn;  // its full class is not built yet
  };
  const Case cases[] = {
      {BUDDY, meshOf(*createStandInItem(ITEM_BUDDY, {})), false, true},
      {AXE, assets::meshAxe, false, false},
      {DRILL, assets::meshDrill, false, false},
      {START_OBJECT, assets::meshWoodPlank, true, false},
      {PORTAL, assets::meshPortal, false, false},
      {OIL_REFINERY, assets::meshOilPlatform, true, false},
      {WOOD_LOG, assets::meshWoodLog, true, false},
      {FENCE, assets::meshFenceDamaged, true, false},
      {METAL_TREE, assets::meshTreeBreathing, true, false},
      {DROVEN_HOUSE, assets::meshHouseDroven, false, false},
      {BOMB_GUN, assets::meshMiniBomb, false, false},
      {DIRT_BOMB_TOOL, assets::meshSphere, false, false},
      {WEAPON_BLUE_EYE, assets::meshBlueEye, false, false},
      {CANNON, assets::meshLauncher, false, false},
      {GRELK_MINE_BOMB, assets::meshMine, true, false},
  };
  const Vector4d at(4.0, 2.0, -3.0, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE("scene type " + std::to_string(c.sceneType));
    std::shared_ptr<framework::Entity> entity = spawnEntityBySceneType(c.sceneType, at);
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(listed(entity)) << "the caller adds it";
    EXPECT_FALSE(c.mesh.empty());
    EXPECT_EQ(meshOf(*entity), c.mesh);
    addEntity(entity);
    EXPECT_TRUE(listed(entity));
    EXPECT_EQ(entity->getSceneType(), c.sceneType);
    components_test::expectVector(at, entity->getPosition());
    EXPECT_EQ(entity->getComponent<RestResourcesComponent>() != nullptr, c.leavesMaterials);
    processing->removeEntity(entity);
    frame();
  }
}

TEST_F(Spawning, AKindWithoutItsFullClassSaysSoInTheLog) {
  testsupport::LogCapture capture;
  forgetStandInReports();
  auto buddy = spawnEntityBySceneType(BUDDY, Vector4d());
  ASSERT_TRUE(buddy);
  EXPECT_GE(capture.count({"[warn ] ", "the full creator is missing"}), 1u);
}

TEST_F(Spawning, SceneTypesOutsideTheTableMakeNothing) {
  std::vector<std::uint32_t> outside{0, 18, 22, 23, 26, 27, 28, 29, 32, 99, 205, 206, 1000};
  for (std::uint32_t type = 1; type <= 8; ++type) outside.push_back(type);
  for (std::uint32_t type = 10; type <= 15; ++type) outside.push_back(type);
  for (std::uint32_t type = 100; type <= 103; ++type) outside.push_back(type);
  for (std::uint32_t type = 200; type <= 203; ++type) outside.push_back(type);
  for (std::uint32_t type : outside) EXPECT_EQ(spawnEntityBySceneType(type, Vector4d()), nullptr) << type;
}

}  // namespace spawn_by_scene_type_test
