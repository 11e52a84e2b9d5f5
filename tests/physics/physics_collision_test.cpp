// The collision pass in a running world: damage by the collision table and
// its bonuses, the pick-up notice and the player's standing report.
#include <gtest/gtest.h>

#include "PhysicsLogCapture.h"
#include "PhysicsTestSupport.h"
#include "framework/components/ContainableComponent.h"
#include "framework/components/Pickable.h"
#include "game/physics/CollisionDamage.h"
#include "game/physics/CollisionRules.h"

namespace {

using namespace physics_test;

// The bonus rules, first match wins, with their log lines.
TEST(CollisionDamageBonus, FirstMatchingRuleGivesTheBonusAndItsLine) {
  struct Case {
    int a, b;
    double bonus;
    const char* line;  // empty: no line
  };
  const Case cases[] = {
      {102, 1, 100.0, "[debug] Ekstra 100 for WEAPON_BOMB collision: 102, entityB: 1"},
      {1, 102, 100.0, "[debug] Ekstra 100 for WEAPON_BOMB collision: 1, entityB: 102"},
      {102, 101, 100.0, "[debug] Ekstra 100 for WEAPON_BOMB collision: 102, entityB: 101"},
      {101, 101, 1000.0, "[debug] Ekstra 1000 for WEAPON_GHOST collision"},
      {22, 101, 1000.0, "[debug] Ekstra 1000 for WEAPON_GHOST collision"},
      {22, 3, 1000.0, "[debug] Ekstra 1000 for BOMB_BLUE collision"},
      {23, 204, 1000.0, "[debug] Ekstra 1000 for GRELK_MINE_BOMB collision"},
      {200, 23, 5000.0, "[debug] Ekstra 5000 for BOMB_BROWN collision: 200, entityB: 23"},
      {2, 1, 0.0, ""},
      {106, 3, 0.0, ""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(grelk::collisionDamageBonusFor(c.a, c.b), c.bonus) << c.a << "," << c.b;
    const auto lines = log.lines();
    if (*c.line) {
      ASSERT_EQ(lines.size(), 1u) << c.a << "," << c.b;
      EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty()) << c.a << "," << c.b;
    }
  }
}

class CollisionTest : public PhysicsFixture {
 protected:
  // A box of the first kind dropped onto a static slab of the second.
  void drop(unsigned fallingType, unsigned groundType) {
    slab = addEntity(Vector4d(0, -0.5, 0, 0), groundType, ground());
    faller = addEntity(Vector4d(0, 1.5, 0, 0), fallingType,
                       createBoxPhysics(Vector4d(0, 1.5, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1));
    ticks(90);
  }
  std::shared_ptr<RecordingEntity> slab, faller;
};

TEST_F(CollisionTest, DamageFollowsTheCollisionTableAndItsBonuses) {
  struct Case {
    unsigned falling, ground;
    bool damaged;
    double bonus;
  };
  const Case cases[] = {
      {102, 1, true, 100.0},   // a bomb on the terrain
      {101, 101, true, 1000.0},
      {101, 22, true, 1000.0},  // the ghost rule comes before the blue bomb
      {23, 204, true, 1000.0},  // the mine rule comes before the brown bomb
      {23, 1, true, 5000.0},
      {3, 4, true, 0.0},        // only the impact
      {2, 1, false, 0.0},       // the player on the terrain: never damage
      {29, 20, false, 0.0},     // the one kind row 29 leaves out
      {20, 29, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.falling) + " onto " + std::to_string(c.ground));
    drop(c.falling, c.ground);
    const auto fallerDamage = faller->read(faller->damage);
    const auto slabDamage = slab->read(slab->damage);
    if (!c.damaged) {
      EXPECT_TRUE(fallerDamage.empty());
      EXPECT_TRUE(slabDamage.empty());
    } else {
      ASSERT_FALSE(fallerDamage.empty());
      // Both parties take the same amounts, each naming the other.
      EXPECT_EQ(fallerDamage, slabDamage);
      for (double amount : fallerDamage) EXPECT_GT(amount, c.bonus);
      EXPECT_EQ(faller->read(faller->damageSources).front(), slab);
      EXPECT_EQ(slab->read(slab->damageSources).front(), faller);
      if (c.bonus == 0.0) {
        // The first touch carries the landing impulse.
        EXPECT_GT(fallerDamage.front(), 0.5);
      }
    }
    processing->removeEntity(slab);
    processing->removeEntity(faller);
    drainProcessing();
    drainWorld();
    entities.clear();
    slab->clearRecords();  // the recorded sources name each other
    faller->clearRecords();
    std::weak_ptr<framework::Entity> slabGone = slab;
    std::weak_ptr<framework::Entity> fallerGone = faller;
    slab.reset();
    faller.reset();
    drainProcessing();
    drainWorld();
    EXPECT_TRUE(slabGone.expired());
    EXPECT_TRUE(fallerGone.expired());
  }
}

TEST_F(CollisionTest, APickableTouchingAContainerIsAnnouncedToTheContainerWithoutDamage) {
  auto player = addEntity(Vector4d(0, -0.5, 0, 0), 2, ground(),
                          {std::make_shared<framework::component::ContainableComponent>()});
  // A kind the player's row lists (3), so without the pick-up it would score.
  auto item = addEntity(Vector4d(0, 1.0, 0, 0), 3,
                        createBoxPhysics(Vector4d(0, 1.0, 0, 0), Vector4d(1, 1, 1, 0), 1.0, 1, 1),
                        {std::make_shared<framework::component::Pickable>()});
  ticks(60);
  const auto touched = player->read(player->touched);
  ASSERT_FALSE(touched.empty());
  EXPECT_EQ(touched.front(), item);
  EXPECT_TRUE(item->read(item->touched).empty());
  EXPECT_TRUE(player->read(player->damage).empty());
  EXPECT_TRUE(item->read(item->damage).empty());
}

TEST_F(CollisionTest, ThePlayerIsToldAfterEveryStepWhetherItStandsOnSomething) {
  addEntity(Vector4d(0, -0.5, 0, 0), 1, ground());
  PhysicsPtr capsule = createCapsulePhysics(Vector4d(0, 3, 0, 0), 0.2f, 1.0f, 1.0, 3, 3);
  auto player = addEntity(Vector4d(0, 3, 0, 0), 2, capsule);
  ticks(5);
  auto standing = player->read(player->standing);
  ASSERT_EQ(standing.size(), 5u);  // the capsule never sleeps: one report per step
  for (bool s : standing) EXPECT_FALSE(s);

  ticks(120);
  standing = player->read(player->standing);
  ASSERT_EQ(standing.size(), 125u);
  EXPECT_TRUE(standing.back());
  // Terrain and player never collide by the table, so the player takes no damage.
  EXPECT_TRUE(player->read(player->damage).empty());
}

}  // namespace
