// The game's registry of entity kinds as the program fills it: every kind
// it registers, counted from the registry itself so that a new kind is
// covered by its registration alone, is made, saved and loaded again as
// itself; and no module registers a part another module already has.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/data/DataMap.h"
#include "game/app/GameContent.h"
#include "game/items/ItemRecordKinds.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordKeys.h"
#include "game/weapons/bombs/DirtBomb.h"
#include "tests/items/objects/ObjectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using framework::Vector4d;
using grelk::EntityKindEntry;
using EntityPtr = std::shared_ptr<framework::Entity>;

class GameKinds : public objectstest::WorldObjectsFixture {
 protected:
  // One entity of each way the kind's entry makes one: its maker, each of
  // its item types, and, for a kind made only from records, a record of
  // its scene type alone.
  struct Made {
    std::string how;
    EntityPtr entity;
  };
  std::vector<Made> madeByEntry(const EntityKindEntry& entry, const Vector4d& at) {
    std::vector<Made> made;
    if (entry.make) made.push_back({"its maker", entry.make(at)});
    for (const auto& [itemType, create] : entry.items)
      made.push_back({"item type " + std::to_string(itemType), create(itemType, 0.0, at)});
    if (made.empty()) {
      grelk::EntityRecordKeys keys;
      keys.type = entry.sceneType;
      keys.position = framework::Vector3d(at);
      auto map = components_test::emptyMap();
      grelk::writeEntityRecordKeys(*map, "Entity_0", keys);
      made.push_back({"a record of its scene type", saver.loadEntity("Entity_0", map, processing)});
    }
    return made;
  }

  EntityPtr saveAndLoad(const EntityPtr& entity) {
    auto map = components_test::emptyMap();
    saver.saveEntity("Entity_0", entity, map);
    return saver.loadEntity("Entity_0", map, processing);
  }

  // The game's kinds, installed for the test's length.
  const grelk::GameContent content;
  grelk::WorldSave saver{false};
};

TEST_F(GameKinds, EveryRegisteredKindIsMadeSavedAndLoadedAsItself) {
  const std::vector<std::uint32_t> sceneTypes = content.kinds()->sceneTypes();
  ASSERT_FALSE(sceneTypes.empty());
  int index = 0;
  for (const std::uint32_t sceneType : sceneTypes) {
    const EntityKindEntry* entry = content.kinds()->entry(sceneType);
    ASSERT_NE(nullptr, entry);
    for (const Made& made : madeByEntry(*entry, Vector4d(1.0 + index++, 2.0, -3.5, 0.0))) {
      SCOPED_TRACE("scene type " + std::to_string(sceneType) + ", made by " + made.how);
      ASSERT_NE(nullptr, made.entity);
      const std::uint32_t madeAs = made.entity->getSceneType();
      if (!content.kinds()->find(madeAs)) {
        // Made as a kind that is not saved: an item's entity before it lies
        // in the world (a dirt bomb is saved once dropped).
        EXPECT_NE(sceneType, madeAs) << "a kind with a record rule of its own is saved";
        continue;
      }
      const EntityPtr loaded = saveAndLoad(made.entity);
      ASSERT_NE(nullptr, loaded);
      if (sceneType == grelk::DIRT_BOMB_TOOL && made.how == "its maker") {
        // The one kind that does not come back as itself, by design: a
        // dirt-bomb tool stands for the dirt bomb it throws (item type 4),
        // and its record is the dropped bomb's (game/weapons/bombs/BombKinds.h).
        EXPECT_NE(nullptr, std::dynamic_pointer_cast<grelk::BombInventory>(loaded));
        EXPECT_EQ(grelk::itemTypeOfEntity(*made.entity), grelk::itemTypeOfEntity(*loaded));
        continue;
      }
      EXPECT_EQ(madeAs, loaded->getSceneType());
      EXPECT_EQ(grelk::itemTypeOfEntity(*made.entity), grelk::itemTypeOfEntity(*loaded));
      EXPECT_EQ(made.entity->getPosition(), loaded->getPosition());
      EXPECT_EQ(std::string(typeid(*made.entity).name()), std::string(typeid(*loaded).name()));
    }
  }
}

TEST_F(GameKinds, NoModuleRegistersAPartAnotherAlreadyHas) {
  testsupport::LogCapture log;
  const auto kinds = grelk::makeGameEntityKinds();
  EXPECT_EQ(0u, log.count("[error] ")) << "each refused part is an [error] line";
  EXPECT_EQ(content.kinds()->sceneTypes(), kinds->sceneTypes());
}

}  // namespace
