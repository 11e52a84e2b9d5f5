// What a world file or a chunk file keeps of the objects built here: each
// kind's record makes the same kind again, at its place, with its own keys.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "framework/data/DataMap.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryEntity.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/Portal.h"
#include "game/creatures/grelks/RegisterGrelks.h"
#include "game/items/objects/RegisterObjects.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/saving/EntityKinds.h"
#include "game/saving/EntityRecord.h"
#include "tests/items/objects/ObjectsTestSupport.h"

namespace world_object_records_test {

using namespace grelk;
using objectstest::Vector4d;

// Saves spawned entities into a map and loads them back, comparing kind, place and item type. The
// fixture installs the entity kinds and item types first, because a record is turned back into an
// entity through them. Each entity writes under its own prefix, so several records share one map
// without mixing. Loaded entities are not in the world until the test adds them, and portals find
// their partners again in the frames after that.
class WorldObjectRecords : public objectstest::WorldObjectsFixture {
 protected:
  void SetUp() override {
    objectstest::WorldObjectsFixture::SetUp();
    // Both sets are needed, as the cases include a grelk kind besides the plain objects.
    kinds.emplace(makeEntityKinds({&registerObjectKinds, &registerGrelkKinds}));
    InventoryFactory::registerItemTypes();
  }
  void TearDown() override {
    // The installed kinds are taken down before the base fixture, in the reverse order of SetUp.
    kinds.reset();
    objectstest::WorldObjectsFixture::TearDown();
  }
  std::optional<InstalledEntityKinds> kinds;
};

TEST_F(WorldObjectRecords, EachKindComesBackAsItselfAtItsPlace) {
  const WorldSave saver(false);
  struct Case {
    std::uint32_t sceneType;
    std::int64_t itemType;  // -1: no item
  };
  const Case cases[] = {{PORTAL, ITEM_PORTAL}, {WOOD_LOG, -1},     {DROVEN_HOUSE, -1}, {FENCE, -1},
                        {METAL_TREE, -1},      {START_OBJECT, -1}, {GRELK_MINE_BOMB, -1}};
  auto map = components_test::emptyMap();
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("scene type " + std::to_string(c.sceneType));
    // The x value moves with the index, from 1.0 for the first case to 7.0 for the seventh, so a
    // record read under the wrong prefix would show a wrong place.
    const Vector4d at(1.0 + index, -2.0, 3.5, 0.0);
    auto entity = spawnEntityBySceneType(c.sceneType, at);
    ASSERT_NE(entity, nullptr);
    addEntity(entity);
    // The index grows here, after it was used for the position, so prefix and place belong to the
    // same case.
    const std::string prefix = "Entity_" + std::to_string(index++);
    saver.saveEntity(prefix, entity, map);
    std::shared_ptr<framework::Processing> owner = processing;
    auto loaded = saver.loadEntity(prefix, map, owner);
    ASSERT_NE(loaded, nullptr);
    addEntity(loaded);
    EXPECT_EQ(loaded->getSceneType(), c.sceneType);
    // Exact equality holds because these coordinates have exact binary values and the record must
    // not round them.
    EXPECT_EQ(loaded->getPosition(), at);
    // The signed 64-bit field leaves room for -1 beside the unsigned item types; kinds that are no
    // items skip the cast.
    if (c.itemType >= 0) {
      auto item = std::dynamic_pointer_cast<InventoryEntity>(loaded);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->getItemType(), c.itemType);
    }
  }
}

TEST_F(WorldObjectRecords, TwoPortalsInOneFileBothComeBackAndPairAgain) {
  const WorldSave saver(false);
  auto map = components_test::emptyMap();
  auto a = std::make_shared<Portal>(Vector4d(0, 0, 0, 0));
  auto b = std::make_shared<Portal>(Vector4d(4, 0, 0, 0));
  addEntity(a);
  addEntity(b);
  saver.saveEntity("Entity_0", a, map);
  saver.saveEntity("Entity_1", b, map);
  // The originals leave the world before loading, so the loaded portals cannot pair with them and
  // have to find each other.
  processing->removeEntity(a);
  processing->removeEntity(b);
  frame();
  std::shared_ptr<framework::Processing> owner = processing;
  auto a2 = std::dynamic_pointer_cast<Portal>(saver.loadEntity("Entity_0", map, owner));
  auto b2 = std::dynamic_pointer_cast<Portal>(saver.loadEntity("Entity_1", map, owner));
  // A record that came back as some other kind gives null from the cast and stops the test here.
  ASSERT_TRUE(a2 && b2);
  processing->addEntity(a2);
  processing->addEntity(b2);
  // Both portals are added before the first frame, so each is there to answer when the other asks.
  frame();
  frame();
  EXPECT_EQ(a2->getPartner(), b2);
  EXPECT_EQ(b2->getPartner(), a2);
}

}  // namespace world_object_records_test
