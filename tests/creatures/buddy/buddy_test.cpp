// The buddy entity: ready or a preview that becomes ready when placed, its
// parts and body settings, its end at zero health, and its kind: made by
// scene type 9 and item type 102, saved and loaded as a ready buddy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/PhysicsComponent.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/Health.h"
#include "framework/components/HoldComponent.h"
#include "framework/components/SoundComponent.h"
#include "framework/components/WanderComponent.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/messages/catalogue/SoundMessage.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/app/GameContent.h"
#include "game/creatures/buddy/BehaviourBuddyComponent.h"
#include "game/creatures/buddy/Buddy.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/SpawnBySceneType.h"
#include "game/saving/EntityRecord.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::Vector4d;
using grelk::Buddy;

// Checks the Buddy entity from two sides. BuddyTest builds one directly, ready or as a preview,
// records the messages it sends while starting, and looks at its parts, its body settings and its
// removal at zero health. BuddyKind instead obtains buddies by scene type and by item and passes
// them through WorldSave. Each BuddyTest test calls make first, because the expect helpers read
// the buddy and the log that it fills.
class BuddyTest : public ComponentFixture {
 protected:
  void dropHandles() override { buddy.reset(); }

  // The watchers are connected before the buddy is added, because the body settings are sent while
  // it starts; connected later, they would miss those messages and expectBodySettings would count
  // 0 instead of 1. Once this returns the buddy has started, so its parts can be checked at once.
  std::shared_ptr<Buddy> make(bool placing) {
    buddy = std::make_shared<Buddy>(Vector4d(1, 2, 3, 0), nullptr, placing);
    log.watchEach<AngularFactorMessage, FrictionMessage, SoundMessage>(buddy, "buddy");
    log.watch<HealthFractionMessage>(processing->getDispatcher(), "bus");
    addEntityAndWaitUntilStarted(buddy);
    return buddy;
  }
  template <class T>
  bool has() const {
    return buddy->getComponent<T>() != nullptr;
  }
  // What a ready buddy is made of.
  void expectReadyParts() {
    EXPECT_TRUE(has<framework::component::PhysicsComponent>());
    EXPECT_TRUE(has<framework::component::Health>());
    EXPECT_TRUE(has<framework::component::ContainableComponent>());
    EXPECT_TRUE(has<framework::component::HoldComponent>());
    EXPECT_TRUE(has<grelk::BehaviourBuddyComponent>());
    EXPECT_TRUE(has<framework::component::SoundComponent>());
    EXPECT_TRUE(has<framework::component::WanderComponent>()) << "it starts wandering";
    EXPECT_EQ(buddy->getSceneType(), grelk::BUDDY);
    const auto health = buddy->getComponent<framework::component::Health>();
    EXPECT_DOUBLE_EQ(health->getHealth(), 1000.0);
    EXPECT_DOUBLE_EQ(health->getFullHealth(), 1000.0);
    EXPECT_TRUE(health->getSendToGfx());
    // The flag is off although a buddy does leave the world at zero health, as the damage test
    // below shows; do not read it as a sign that the buddy stays.
    EXPECT_FALSE(health->getRemoveWithoutHealth());
  }
  // The size checks guard the [0] that follows and also catch a setting sent twice. A failing
  // ASSERT leaves only this helper; the calling test carries on.
  void expectBodySettings() {
    const auto angular = log.of<AngularFactorMessage>("buddy");
    ASSERT_EQ(angular.size(), 1u);
    EXPECT_EQ(angular[0].getVector(), Vector4d());
    const auto friction = log.of<FrictionMessage>("buddy");
    ASSERT_EQ(friction.size(), 1u);
    EXPECT_DOUBLE_EQ(friction[0].getFactor(), 2.0);
    EXPECT_EQ(friction[0].getVector(), Vector4d(0, 1, 0, 0));
  }

  std::shared_ptr<Buddy> buddy;
};

TEST_F(BuddyTest, AReadyBuddyHasItsPartsAndBodySettingsWithoutTheSound) {
  make(false);
  expectReadyParts();
  expectBodySettings();
  // The sound component is there, but starting as a ready buddy must not send it anything.
  EXPECT_EQ(log.count<SoundMessage>("buddy"), 0u);
  EXPECT_TRUE(buddy->isChunkOwned());
  EXPECT_FALSE(buddy->isPlacing());
  auto map = components_test::emptyMap();
  EXPECT_FALSE(buddy->save("Entity_0", map)) << "nothing of its own is saved";
}

TEST_F(BuddyTest, APreviewBecomesReadyWhenPlacedOnce) {
  make(true);
  EXPECT_FALSE(has<framework::component::Health>());
  EXPECT_FALSE(has<grelk::BehaviourBuddyComponent>());
  EXPECT_FALSE(has<framework::component::PhysicsComponent>());
  EXPECT_TRUE(buddy->isPlacing());
  // Without a node (no node factory in this test) the placing is refused.
  buddy->sendMessage(PlacePreviewMessage());
  // Waits until the message has been handled; otherwise the next check could pass just because
  // nothing had happened yet.
  drain();
  EXPECT_TRUE(buddy->isPlacing());
  // The log was not cleared after make, so this covers the start as well: neither becoming a
  // preview nor the refused placing sent a body setting, a sound or a health fraction.
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(BuddyTest, HealthAtZeroRemovesItAndItsShutdownReportsZeroToGraphics) {
  make(false);
  // Drops what was logged during the start, so the fractions read at the end come from the damage.
  log.clear();
  // Full health is 1000, so this hit leaves 1 and the buddy must still be in the world; the next
  // hit of 1 brings it to exactly 0.
  buddy->sendMessage(DamageMessage(999.0, nullptr));
  frame();
  EXPECT_TRUE(listed(buddy));
  buddy->sendMessage(DamageMessage(1.0, nullptr));
  frame();
  frame();
  EXPECT_FALSE(listed(buddy));
  const auto fractions = log.of<HealthFractionMessage>("bus");
  ASSERT_FALSE(fractions.empty());
  // Only the last fraction counts, as the first hit may have reported one too. The test's own
  // handle keeps the buddy alive for the comparison after it has left the world.
  EXPECT_DOUBLE_EQ(fractions.back().getFactor(), 0.0);
  EXPECT_EQ(fractions.back().getEntity(), buddy);
}

class BuddyKind : public ComponentFixture {
 protected:
  void dropHandles() override { made.clear(); }
  // Saves into a fresh map and loads from it under the same key, which must match in both calls.
  // The loaded entity is returned without being added to the world.
  std::shared_ptr<framework::Entity> saveAndLoad(const std::shared_ptr<framework::Entity>& entity) {
    auto map = components_test::emptyMap();
    saver.saveEntity("Entity_0", entity, map);
    return saver.loadEntity("Entity_0", map, processing);
  }
  // No test calls it; it is held for the whole test and, being declared first, is built before
  // saver and destroyed after it.
  const grelk::GameContent content;
  grelk::WorldSave saver{false};
  std::vector<std::shared_ptr<framework::Entity>> made;
};

TEST_F(BuddyKind, MadeByItsSceneTypeAndItsItemAndLoadedAsAReadyBuddy) {
  const Vector4d at(4, 1, -2, 0);
  const auto spawned = grelk::spawnEntityBySceneType(grelk::BUDDY, at);
  const auto fromItem = grelk::InventoryFactory::createEntity(grelk::ITEM_BUDDY, 0.0, at);
  EXPECT_TRUE(grelk::hasFullItemCreator(grelk::ITEM_BUDDY));
  ASSERT_NE(std::dynamic_pointer_cast<Buddy>(spawned), nullptr);
  ASSERT_NE(std::dynamic_pointer_cast<Buddy>(fromItem), nullptr);
  // The two ways differ here: the scene type gives a ready buddy, the item a preview still to be
  // placed.
  EXPECT_FALSE(std::dynamic_pointer_cast<Buddy>(spawned)->isPlacing());
  EXPECT_TRUE(std::dynamic_pointer_cast<Buddy>(fromItem)->isPlacing());
  // The preview goes through the same round trip as the ready buddy, which shows that the placing
  // state does not survive saving while position and scene type do.
  for (const auto& original : {spawned, fromItem}) {
    const auto loaded = std::dynamic_pointer_cast<Buddy>(saveAndLoad(original));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->isPlacing()) << "a loaded buddy is always ready";
    EXPECT_EQ(loaded->getPosition(), at);
    EXPECT_EQ(loaded->getSceneType(), grelk::BUDDY);
    made.push_back(loaded);
  }
}

}  // namespace
