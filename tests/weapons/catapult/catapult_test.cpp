// The catapult: its lookout's 11-second period on whole seconds, the box it
// searches (each axis on its own) and the kinds it shoots at, one stone per
// throw from 2 units above it straight at the creature, no stone lost to a
// detection that cannot throw, and its stones kept through saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/production/RestResourcesComponent.h"
#include "game/saving/EntityRecord.h"
#include "game/weapons/catapult/DetectGrelksComponent.h"
#include "weapons/catapult/CatapultTestSupport.h"

namespace catapult_test {

namespace m = framework::messages;

TEST_F(CatapultScene, TheRegistryMakesAReadyCatapultWithItsParts) {
  // Kept in the fixture's member and not in a local, so that dropBodyHandles can release the
  // catapult before the game content is taken down.
  catapult = bringUpCatapult(0, kAt);
  ASSERT_TRUE(catapult) << "item type 29 must come from the catapult's own creator";
  EXPECT_EQ(static_cast<unsigned>(grelk::CATAPULT), catapult->getSceneType());
  EXPECT_TRUE(catapult->getNode());
  EXPECT_EQ(4, catapult->getInventory()->getNumSlots());
  // The inventory the catapult hands out must be the very component it carries, or stones added
  // through one would be missing from the other.
  EXPECT_EQ(catapult->getInventory(), catapult->getComponent<grelk::InventoryComponent>());
  const auto lookout = catapult->getComponent<grelk::DetectGrelksComponent>();
  ASSERT_TRUE(lookout);
  EXPECT_EQ(100.0, lookout->getRange());
  EXPECT_EQ(1u, componentsOf<grelk::RestResourcesComponent>(*catapult));
  EXPECT_EQ(1u, componentsOf<framework::component::PhysicsComponent>(*catapult));
}

// One moment on a clock that only moves forward. The times count from the start and not from the
// previous case, so the rows must stay in rising order.
struct PeriodCase {
  double at;  // seconds after the catapult came up
  bool looks;
};

// The period is counted in whole seconds since the last look. At 10.9 only 10 have passed, so
// nothing happens until 11.0. At 21.9 it is 21 less 11, again 10, and the next look comes at 22.0.
// In the same way 32.99 is too early and 33.0 is not.
TEST_F(CatapultScene, LooksAfterElevenWholeSecondsThenEveryElevenAfterTheLastLook) {
  catapult = bringUpCatapult(0, kAt);
  addCreature(kAt + Vector4d(5.0, 0.0, 5.0, 0.0));
  log.watch<m::DetectedMessage>(catapult, "catapult");
  const PeriodCase cases[] = {{1.0, false},  {10.0, false}, {10.9, false}, {11.0, true},
                              {12.0, false}, {21.9, false}, {22.0, true},  {32.99, false},
                              {33.0, true}};
  std::size_t looks = 0;
  for (const PeriodCase& c : cases) {
    settleAt(c.at);
    if (c.looks) ++looks;
    // The log is not cleared between rows, so the count is a running total: 1 from 11.0 on, 2 from
    // 22.0 and 3 at 33.0. A look too many in a quiet row fails there at once.
    EXPECT_EQ(looks, log.count<m::DetectedMessage>("catapult")) << "at " << c.at << " s";
  }
}

struct RangeCase {
  const char* what;
  Vector4d offset;  // from the catapult
  unsigned sceneType;
  bool found;
};

// The search area is a box whose edge counts as inside. The far corner is about 173 units away in
// a straight line and is still found, while 100.5 along a single axis is not. The kinds at both
// ends, 200 and 205, are found, and their neighbours 199 and 206 are not.
TEST_F(CatapultScene, FindsOnlyCreaturesWithinOneHundredInEveryAxis) {
  const RangeCase cases[] = {
      {"far corner of the box", {100.0, 100.0, 100.0, 0.0}, 201, true},
      {"just inside every axis below", {-99.9, -99.9, -99.9, 0.0}, 201, true},
      {"too far along x only", {100.5, 0.0, 0.0, 0.0}, 201, false},
      {"too far along y only", {0.0, -100.5, 0.0, 0.0}, 201, false},
      {"too far along z only", {1.0, 1.0, 100.5, 0.0}, 201, false},
      {"robot head", {10.0, 0.0, 0.0, 0.0}, 200, true},
      {"rotor grelk house", {10.0, 0.0, 0.0, 0.0}, 205, true},
      {"kind 199 is no creature", {10.0, 0.0, 0.0, 0.0}, 199, false},
      {"kind 206 is no creature", {10.0, 0.0, 0.0, 0.0}, 206, false},
  };
  catapult = bringUpCatapult(0, kAt);
  log.watch<m::DetectedMessage>(catapult, "catapult");
  double at = 0.0;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto creature = addCreature(kAt + c.offset, c.sceneType);
    // Forgets the earlier rows' detections, so that what is seen below belongs to this creature
    // alone.
    log.clear();
    // Moves the clock one full period per row, 11, 22 and so on up to 99, so each row gets exactly
    // one look.
    at += 11.0;
    settleAt(at);
    const auto seen = log.of<m::DetectedMessage>("catapult");
    if (c.found) {
      ASSERT_EQ(1u, seen.size());
      EXPECT_EQ(creature, seen[0].getDetected());
      EXPECT_EQ(std::static_pointer_cast<framework::Entity>(catapult), seen[0].getDetector());
    } else {
      EXPECT_TRUE(seen.empty());
    }
    // The creature must really be off the list before the next row, or the next look could find it
    // in place of the new one.
    processing->removeEntity(creature);
    EXPECT_TRUE(testsupport::waitFor([&] { return !listed(creature); }));
  }
}

TEST_F(CatapultScene, OfSeveralCreaturesOnlyTheFirstListedIsTargeted) {
  catapult = bringUpCatapult(4, kAt);
  // Listed first and closest of all, yet without a creature's scene type, so the lookout has to
  // pass over it.
  addEntity(makeEntity(kAt + Vector4d(3.0, 0.0, 0.0, 0.0)));  // no creature kind at all
  // Both creatures are 20 units away, so distance cannot decide between them and only their order
  // in the list does.
  auto first = addCreature(kAt + Vector4d(20.0, 0.0, 0.0, 0.0), 203);
  addCreature(kAt + Vector4d(0.0, 0.0, 20.0, 0.0), 204);
  log.watch<m::DetectedMessage>(catapult, "catapult");
  log.watch<m::RotateToMessage>(catapult, "catapult");
  settleAt(11.0);
  const auto seen = log.of<m::DetectedMessage>("catapult");
  ASSERT_EQ(1u, seen.size());
  EXPECT_EQ(first, seen[0].getDetected());
  ASSERT_EQ(1u, log.count<m::RotateToMessage>("catapult"));
  components_test::expectVector(first->getPosition(), log.of<m::RotateToMessage>("catapult")[0].getTarget());
  EXPECT_EQ(3u, stonesIn(*catapult)) << "one look, one stone";
}

TEST_F(CatapultScene, ACreatureInRangeGetsOneStoneFromTwoAboveStraightAtIt) {
  catapult = bringUpCatapult(3, kAt);
  // Seen from the launch point 2 units above the catapult, this is 30, 3 and -40 away. Those
  // numbers are the stone's expected velocity too, a speed of about 50, so a creature further off
  // is shot at with a faster stone.
  const Vector4d creatureAt = kAt + Vector4d(30.0, 5.0, -40.0, 0.0);
  auto creature = addCreature(creatureAt);
  log.watch<m::RotateToMessage>(catapult, "catapult");
  ASSERT_TRUE(stonesInWorld().empty());

  settleAt(11.0);
  EXPECT_EQ(2u, stonesIn(*catapult)) << "exactly one stone leaves the inventory";
  const auto thrown = stonesInWorld();
  ASSERT_EQ(1u, thrown.size());
  const auto rotations = log.of<m::RotateToMessage>("catapult");
  ASSERT_EQ(1u, rotations.size());
  components_test::expectVector(creatureAt, rotations[0].getTarget());
  EXPECT_TRUE(rotations[0].getFlag());

  const Vector4d launch = kAt + Vector4d(0.0, 2.0, 0.0, 0.0);
  const Vector4d toTarget = creatureAt - launch;  // not normalised
  const auto body = thrown[0]->getComponent<framework::component::PhysicsComponent>();
  ASSERT_TRUE(body);
  const btVector3 origin = originOf(body);
  EXPECT_NEAR(launch.x, origin.x(), 1e-3);
  EXPECT_NEAR(launch.y, origin.y(), 1e-3);
  EXPECT_NEAR(launch.z, origin.z(), 1e-3);
  const btVector3 velocity = velocityOf(body);
  EXPECT_NEAR(toTarget.x, velocity.x(), 1e-3);
  EXPECT_NEAR(toTarget.y, velocity.y(), 1e-3);
  EXPECT_NEAR(toTarget.z, velocity.z(), 1e-3);
  bool dynamic = false;
  // In Bullet a static body has an inverse mass of 0, so a value above 0 means that the stone can
  // move. It is read on the world thread like the other body values.
  onWorld([&] { dynamic = shapeOf(body).get()->getInvMass() > 0.0f; });
  EXPECT_TRUE(dynamic) << "the thrown stone has its mass of 5 and flies";

  // The next look, 11 s later, throws the next stone.
  settleAt(22.0);
  // The inventory has gone from 3 to 2 to 1, and the first stone is still in the world beside the
  // second.
  EXPECT_EQ(1u, stonesIn(*catapult));
  EXPECT_EQ(2u, stonesInWorld().size());
}

// Seeing and throwing are separate steps: the lookout reports the creature even when the inventory
// is empty, and it is the throw that does not follow. The catapult must not turn either, since
// turning belongs to a throw.
TEST_F(CatapultScene, WithoutStonesNothingIsThrownAndNothingTurns) {
  catapult = bringUpCatapult(0, kAt);
  addCreature(kAt + Vector4d(10.0, 0.0, 10.0, 0.0));
  log.watch<m::DetectedMessage>(catapult, "catapult");
  log.watch<m::RotateToMessage>(catapult, "catapult");
  settleAt(11.0);
  EXPECT_EQ(1u, log.count<m::DetectedMessage>("catapult")) << "the creature is seen";
  EXPECT_EQ(0u, log.count<m::RotateToMessage>("catapult"));
  EXPECT_TRUE(stonesInWorld().empty());
}

TEST_F(CatapultScene, ADetectionThatCannotThrowCostsNoStone) {
  catapult = bringUpCatapult(2, kAt);
  log.watch<m::RotateToMessage>(catapult, "catapult");
  // A detection without a detected entity: nothing to throw at.
  catapult->sendMessage(m::DetectedMessage(catapult, nullptr));
  // The clock has not moved since the catapult came up, so the lookout is not due. Whatever
  // happens here comes from the message sent by hand.
  drain();
  EXPECT_EQ(2u, stonesIn(*catapult));
  EXPECT_EQ(0u, log.count<m::RotateToMessage>("catapult"));
  EXPECT_TRUE(stonesInWorld().empty());
  // With a target it throws, and only then a stone goes.
  auto creature = addCreature(kAt + Vector4d(10.0, 0.0, 0.0, 0.0));
  catapult->sendMessage(m::DetectedMessage(catapult, creature));
  drain();
  EXPECT_EQ(1u, stonesIn(*catapult));
  EXPECT_EQ(1u, log.count<m::RotateToMessage>("catapult"));
  EXPECT_EQ(1u, stonesInWorld().size());
}

// Saves a catapult with 3 stones into a data map and loads a second one from it, while the first
// still exists. The stones have to travel through the map.
TEST_F(CatapultScene, ALoadedCatapultGetsBackItsStones) {
  catapult = bringUpCatapult(3, kAt);
  auto map = components_test::emptyMap();
  // As a chunk's entity file keeps it: the record and the catapult's own keys.
  const grelk::WorldSave saver(false);
  saver.saveEntity("Entity_4", catapult, map);

  auto loaded = std::dynamic_pointer_cast<grelk::Catapult>(saver.loadEntity("Entity_4", map, processing));
  ASSERT_TRUE(loaded) << "a saved catapult comes back as a catapult";
  bringUp(loaded);
  EXPECT_EQ(3u, stonesIn(*loaded));
  // Building a catapult and loading its inventory must end with a single inventory component. With
  // two, the stones could sit in one while the catapult used the other.
  EXPECT_EQ(1u, componentsOf<grelk::InventoryComponent>(*loaded)) << "the loaded inventory is the one it keeps";
  EXPECT_TRUE(loaded->getComponent<grelk::DetectGrelksComponent>()) << "the rest is built afresh";
  // Under another prefix nothing was saved: an empty inventory.
  auto other = std::make_shared<grelk::Catapult>(kAt);
  // Loading succeeds even when the map holds nothing under the prefix, and it must not pick up the
  // 3 stones kept under Entity_4.
  EXPECT_TRUE(other->load("Entity_5", map));
  EXPECT_EQ(0u, stonesIn(*other));
}

}  // namespace catapult_test
