// The wooden box, the circuit boards, the stick and the metal pieces: what
// each assembles when it joins a world, and what the registry makes of them.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Entity.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/Pickable.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/BoxInventory.h"
#include "game/items/BuildingPiece.h"
#include "game/items/HeavyObject.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ReminderComponent.h"
#include "game/items/RegisterItems.h"
#include "game/items/SimpleItemCreators.h"
#include "tests/items/ItemsTestSupport.h"

namespace simple_item_entities_test {

using namespace grelk;

// Base fixture for the item tests. gtest makes a new object of this class for each test, so the
// kinds and the processing below are set up afresh every time and no test sees the items of
// another.
class SimpleItems : public itemstest::RegisteredItems {
 protected:
 private:
  // Declared before m_Processing, so it is constructed first and destroyed last: the kinds are in
  // place for as long as the processing exists.
  const InstalledEntityKinds m_Kinds{makeEntityKinds({&registerItemKinds})};
  // The world's processing, which items made now join.
  itemstest::NoticeCounter m_Processing;
};

// Initialises the entity as a processing does when it joins a world, and
// shuts it down at the end (its reminder names it, a circle the shutdown
// breaks).
class Joined {
 public:
  // A processing the entity already has is kept; only an entity without one gets the Gamestate's.
  // Either way this is settled before init() runs, because init() stands for the moment of
  // joining.
  explicit Joined(std::shared_ptr<framework::Entity> entity) : m_Entity(std::move(entity)) {
    if (!m_Entity->getProcessing()) m_Entity->setProcessing(Gamestate::get().getProcessing());
    m_Entity->init();
  }
  ~Joined() { m_Entity->shutdown(); }
  // A copy would call shutdown() a second time on the same entity, so a Joined can be neither
  // copied nor assigned.
  Joined(const Joined&) = delete;
  Joined& operator=(const Joined&) = delete;
  framework::Entity& operator*() const { return *m_Entity; }
  framework::Entity* operator->() const { return m_Entity.get(); }

 private:
  std::shared_ptr<framework::Entity> m_Entity;
};

// Checks each item in two steps: the model straight after the factory made it, then the scene type
// and the components, which are read only after Joined has run init().
TEST_F(SimpleItems, EachItemAssemblesItsPartsWhenItJoinsAWorld) {
  using Reminder = ReminderComponent<framework::messages::ItemAvailableMessage>;
  // One item with what is expected of it. The entities are made while the table is being filled,
  // so all seven exist before the first one joins.
  struct Case {
    const char* what;
    std::shared_ptr<framework::Entity> entity;
    std::uint32_t sceneType;
    bool pickable;
    bool reminds;
    std::string mesh;
  };
  // The place given to items made with createEntity. The two "in a slot" rows use
  // createItemEntity, which takes no place, and those must not be pickable, while the stick made
  // here with mass 10 must be.
  const framework::Vector4d at(1.0, 2.0, 3.0, 0.0);
  const Case cases[] = {
      {"wooden box", InventoryFactory::createEntity(ITEM_WOODEN_BOX, 0.0, at), PLAIN_ITEM, false, false,
       assets::meshBox},
      {"red board", InventoryFactory::createEntity(ITEM_RED_CIRCUIT_BOARD, 0.0, at), CIRCUIT_BOARD, true, false,
       assets::meshCircuitBoard},
      {"green board", InventoryFactory::createEntity(ITEM_GREEN_CIRCUIT_BOARD, 0.0, at), CIRCUIT_BOARD, true, false,
       assets::meshCircuitBoard},
      {"stick in a slot", InventoryFactory::createItemEntity(ITEM_STICK), PLAIN_ITEM, false, true, assets::meshStick},
      {"stick produced", InventoryFactory::createEntity(ITEM_STICK, 10.0, at), PLAIN_ITEM, true, true,
       assets::meshStick},
      {"long metal piece", InventoryFactory::createEntity(ITEM_LONG_METAL_PIECE, 10.0, at), PLAIN_ITEM, true, true,
       assets::meshHalvSquadLong},
      {"metal cylinder in a slot", InventoryFactory::createItemEntity(ITEM_METAL_CYLINDER), PLAIN_ITEM, false, true,
       assets::meshCylinder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.entity, nullptr);
    // The cast is needed for getModel(). It shares ownership with the table's pointer, so both
    // names mean one entity.
    auto item = std::dynamic_pointer_cast<InventoryEntity>(c.entity);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getModel()->getMeshFileName(), c.mesh);
    // Lives for one pass of the loop: the item is shut down before the next one joins.
    Joined joined(c.entity);
    EXPECT_EQ(joined->getSceneType(), c.sceneType);
    EXPECT_EQ(joined->getComponent<framework::component::Pickable>() != nullptr, c.pickable);
    EXPECT_EQ(joined->getComponent<Reminder>() != nullptr, c.reminds);
    EXPECT_NE(joined->getComponent<framework::component::PhysicsComponent>(), nullptr) << "every one has a body";
  }
}

// The mass given to the factory must show before the piece joins, and a MassMessage must replace
// it, not add to it: 10.0 becomes 2.5, not 12.5.
TEST_F(SimpleItems, APieceTakesTheMassItIsTold) {
  auto stick = std::dynamic_pointer_cast<BuildingPiece>(InventoryFactory::createEntity(ITEM_STICK, 10.0, {}));
  ASSERT_NE(stick, nullptr);
  EXPECT_EQ(stick->getMass(), 10.0);
  Joined joined(stick);
  stick->sendMessage(framework::messages::MassMessage(2.5));
  EXPECT_EQ(stick->getMass(), 2.5);
}

// Types outside the metal pieces must give a null pointer, not some default piece, so callers have
// to test the result.
TEST_F(SimpleItems, OnlyTheFourMetalTypesArePieces) {
  for (std::int64_t type : {0LL, 4LL, 9LL, 23LL, 200LL}) EXPECT_EQ(createMetalPieceEntity(type, {}, 1.0), nullptr);
}

// Follows one log through joining: it has its mesh from construction, but its scene type changes
// from NO_SCENE_TYPE to WOOD_LOG only in init(). Code that asks for the type earlier does not see
// a log.
TEST_F(SimpleItems, AWoodLogIsAHeavyBodyThatCannotBePickedUp) {
  auto log = std::make_shared<HeavyObject>(framework::Vector4d(1.0, 2.0, 3.0, 0.0), framework::Vector4d(1, 1, 1, 0),
                                           framework::Vector4d(2, 0.5, 0.5, 0), nullptr, 500.0);
  EXPECT_EQ(log->getModel()->getMeshFileName(), assets::meshWoodLog);
  EXPECT_EQ(log->getSceneType(), NO_SCENE_TYPE) << "it takes its kind when it joins a world";
  Joined joined(log);
  EXPECT_EQ(joined->getSceneType(), WOOD_LOG);
  EXPECT_EQ(joined->getComponent<framework::component::Pickable>(), nullptr);
  EXPECT_NE(joined->getComponent<framework::component::PhysicsComponent>(), nullptr);
}

}  // namespace simple_item_entities_test
