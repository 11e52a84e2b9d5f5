// The scenario self-tests' own rules, on a stand-in world whose clock the
// test moves: a wait polls with a pause and ends only after more than its
// limit in whole seconds, a creature counts as dead once its component list
// is empty (read under the entity's lock while another thread empties it),
// the death checks and the saving check record the game's own lines, and a
// run without a world says so instead of passing.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Component.h"
#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/selftest/InventorySelfTests.h"
#include "game/selftest/ScenarioSupport.h"
#include "game/selftest/ScenarioWorld.h"
#include "game/selftest/SelfTestResults.h"
#include "game/selftest/SurvivalSelfTests.h"
#include "game/selftest/WorldStressSelfTests.h"
#include "support/ManualClock.h"

namespace scenario_rules_test {

using framework::Vector4d;
using EntityPtr = std::shared_ptr<framework::Entity>;

// An entity with one component: alive until shut down.
class Creature : public framework::Entity {
 public:
  explicit Creature(const Vector4d& position) : framework::Entity(position, nullptr) {}
  void moveTo(const Vector4d& position) { handlePositionMessage(PositionMessage(1.0, position)); }
};

std::shared_ptr<Creature> makeCreature(const Vector4d& position = Vector4d()) {
  auto creature = std::make_shared<Creature>(position);
  creature->addComponent(std::make_shared<framework::component::Component>());
  return creature;
}

// The live world's stand-in: its time is the test's manual clock, every
// pause of a poll moves it on by a quarter second, and what the test wants
// to happen at a time happens in the pause.
class StandInWorld : public grelk::ScenarioWorld {
 public:
  explicit StandInWorld(testsupport::ManualClock& clock) : m_Clock(clock), thePlayer(makeCreature()) {}

  EntityPtr player() const override { return thePlayer; }
  std::shared_ptr<framework::Processing> processing() const override { return nullptr; }
  void addEntity(const EntityPtr& entity) override { added.push_back(entity); }
  bool saveWorld() override {
    savedAt = thePlayer->getPosition();
    return true;
  }
  bool loadWorld() override {
    thePlayer->moveTo(savedAt + loadError);
    return true;
  }
  void sleepSeconds(int seconds) override {
    sleptSeconds += seconds;
    m_Clock.advance(seconds);
  }
  void pausePolling() override {
    ++pauses;
    m_Clock.advance(0.25);
    if (duringPause) duringPause();
  }

  double seconds() const { return m_Clock.now(); }

  testsupport::ManualClock& m_Clock;
  std::shared_ptr<Creature> thePlayer;
  std::vector<EntityPtr> added;
  Vector4d savedAt;
  Vector4d loadError;
  int sleptSeconds = 0;
  int pauses = 0;
  std::function<void()> duringPause;
};

class ScenarioRules : public testing::Test {
 protected:
  void SetUp() override { grelk::clearTestResults(); }
  void TearDown() override { grelk::clearTestResults(); }

  testsupport::ManualClock clock;
  std::shared_ptr<StandInWorld> world = std::make_shared<StandInWorld>(clock);
};

TEST_F(ScenarioRules, AWaitPausesBetweenLooksAndEndsOnlyAfterMoreThanItsLimitInWholeSeconds) {
  const double start = world->seconds();
  int looks = 0;
  EXPECT_FALSE(grelk::pollUntil(*world, [&] { ++looks; return false; }, 20));
  // 20.75 s is still 20 whole seconds; the first look at 21 s ends it.
  EXPECT_DOUBLE_EQ(world->seconds() - start, 21.0);
  EXPECT_EQ(world->pauses, looks - 1) << "a pause between every two looks, none after the last";

  world->pauses = 0;
  EXPECT_TRUE(grelk::pollUntil(*world, [&] { return world->pauses == 3; }, 20));
  EXPECT_EQ(world->pauses, 3);

  const double before = world->seconds();
  grelk::waitMoreThanSeconds(*world, 10);
  EXPECT_DOUBLE_EQ(world->seconds() - before, 11.0);
  EXPECT_EQ(world->sleptSeconds, 11) << "whole-second sleeps";
}

// Real time and the real pause, nothing else.
class RealTimeWorld : public grelk::ScenarioWorld {
 public:
  EntityPtr player() const override { return nullptr; }
  std::shared_ptr<framework::Processing> processing() const override { return nullptr; }
  void addEntity(const EntityPtr&) override {}
  bool saveWorld() override { return false; }
  bool loadWorld() override { return false; }
};

// The poll reads the component list while "ProcessingWorker" shuts the
// creature down: the read is under the entity's lock (the thread sanitizer
// checks it), and the poll pauses instead of taking the core.
TEST(ScenarioDeath, ACreatureShutDownOnAnotherThreadIsSeenDead) {
  RealTimeWorld realTime;
  const auto creature = makeCreature();
  EXPECT_FALSE(grelk::isDead(*creature));
  std::atomic<bool> looked{false};
  std::thread worker([&] {
    while (!looked.load()) std::this_thread::yield();
    creature->shutdown();
  });
  const bool died = grelk::pollUntil(realTime, [&] {
    looked.store(true);
    return grelk::isDead(*creature);
  }, 100);
  worker.join();
  EXPECT_TRUE(died);
}

// What a death check records, and when: a creature that dies on the hit or
// in its fall, and one that never dies (its bad line only after more than
// its time-out).
TEST_F(ScenarioRules, DeathChecksRecordDiedOrDidNotDieAfterTheirTimeOut) {
  struct Case {
    const char* function;
    bool dies;
    std::string line;
    bool good;
    double seconds;  // from the start of the check to its line
  };
  const std::vector<Case> cases = {
      {"testEnemyDiesFallingDown", true, "testEnemyDiesFallingDown: bird died ", true, 5.0},
      {"testEnemyDiesFallingDown", false, "testEnemyDiesFallingDown: bird didn't die ", false, 21.0},
      {"testEnemyDiesWithDamage", true, "testEnemyDiesWithDamage: bird died with Damage = 1000.0", true, 11.25},
      {"testEnemyDiesWithDamage", false, "testEnemyDiesWithDamage: bird didn't die with Damage = 1000.0", false,
       22.0},
      {"testPlayerBirdDiesWithDamage", true, "testPlayerBirdDiesWithDamage: bird died with Damage = 1000.0", true,
       11.25},
      {"testPlayerBirdDiesFallingDown", false, "testPlayerBirdDiesFallingDown: bird didn't die ", false, 31.0},
  };
  const grelk::ScopedScenarioWorld installed(world);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + (c.dies ? " dies" : " lives"));
    grelk::clearTestResults();
    const grelk::DeathCheck* found = grelk::findDeathCheck(c.function);
    ASSERT_NE(found, nullptr);
    grelk::DeathCheck check = *found;
    std::shared_ptr<Creature> creature;
    std::atomic<bool> hit{false};
    check.makeCreature = [&](const Vector4d& position, const std::shared_ptr<framework::Processing>&) {
      creature = makeCreature(position);
      creature->connect<framework::messages::DamageMessage>([&](const framework::messages::DamageMessage& m) {
        EXPECT_DOUBLE_EQ(m.getFactor(), 1000.0);
        hit.store(true);
      });
      return creature;
    };
    const double start = world->seconds();
    // Falling: gone from the world after 5 s; hit: dead on the next pause.
    world->duringPause = [&] {
      if (!c.dies) return;
      if (check.falls ? world->seconds() - start >= 5.0 : hit.load()) creature->shutdown();
    };
    world->thePlayer->moveTo(Vector4d(3.0, 2.0, -4.0, 0.0));
    grelk::runDeathCheck(check);
    world->duringPause = nullptr;

    ASSERT_EQ(world->added.size(), 1u);
    EXPECT_EQ(world->added.back(), creature);
    world->added.clear();
    const Vector4d expectedPlace = check.falls ? Vector4d(3.0, -10.0, -4.0, 0.0) : Vector4d(5.0, 7.0, -4.0, 0.0);
    EXPECT_EQ(creature->getPosition().x, expectedPlace.x);
    EXPECT_EQ(creature->getPosition().y, expectedPlace.y);
    EXPECT_EQ(creature->getPosition().z, expectedPlace.z);
    EXPECT_EQ(hit.load(), !check.falls) << "only the damage variants hit";
    EXPECT_EQ(grelk::goodResults(), c.good ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    EXPECT_EQ(grelk::badResults(), c.good ? std::vector<std::string>{} : std::vector<std::string>{c.line});
    EXPECT_DOUBLE_EQ(world->seconds() - start, c.seconds);
  }
}

TEST_F(ScenarioRules, SavingComparesThePositionAfterTheLoadWithTheSavedOne) {
  struct Case {
    bool pushMoves;
    Vector4d loadError;
    std::vector<std::string> good;
    std::vector<std::string> bad;
  };
  const std::vector<Case> cases = {
      {true, Vector4d(), {"testPlayerSaving: god test"}, {}},
      {true, Vector4d(0.0, 1.0, 0.0, 0.0), {},
       {"testPlayerSaving: expected position to Player [1.5,-2,3], but was [1.5,-1,3]"}},
      {false, Vector4d(), {"testPlayerSaving: god test"}, {"testPlayerSaving: player was not moved. "}},
  };
  const grelk::ScopedScenarioWorld installed(world);
  for (const Case& c : cases) {
    grelk::clearTestResults();
    const auto player = world->thePlayer;
    player->moveTo(Vector4d(1.5, -2.0, 3.0, 0.0));
    world->loadError = c.loadError;
    std::vector<double> frictions;
    double push = 0.0;
    const auto friction = player->connect<framework::messages::FrictionMessage>(
        [&](const framework::messages::FrictionMessage& m) { frictions.push_back(m.getFactor()); });
    const auto velocity = player->connect<framework::messages::VelocityMessage>(
        [&](const framework::messages::VelocityMessage& m) { push = m.getFactor() * m.getVector().y; });
    // The body lifts the player on the next frame after the push.
    world->duringPause = [&] {
      if (c.pushMoves && push > 0.0) player->moveTo(player->getPosition() + Vector4d(0.0, 0.5, 0.0, 0.0));
    };
    const double start = world->seconds();
    grelk::testPlayerSaving();
    world->duringPause = nullptr;
    friction.disconnect();
    velocity.disconnect();

    EXPECT_EQ(frictions, (std::vector<double>{0.0, 0.0}));
    EXPECT_DOUBLE_EQ(push, 5.0);
    EXPECT_EQ(grelk::goodResults(), c.good);
    EXPECT_EQ(grelk::badResults(), c.bad);
    // Not moved: it gave up once 50 whole seconds had passed.
    if (!c.pushMoves) {
      EXPECT_DOUBLE_EQ(world->seconds() - start, 50.0);
    }
  }
}

TEST_F(ScenarioRules, WithoutAWorldEachScenarioSaysSoInsteadOfPassing) {
  const grelk::ScopedScenarioWorld none(nullptr);
  grelk::testPlayerSaving();
  grelk::testBuddies();
  grelk::testDeleteBombGathers();
  EXPECT_TRUE(grelk::goodResults().empty());
  EXPECT_EQ(grelk::badResults(),
            (std::vector<std::string>{"testPlayerSaving FEIL: no live world", "testBuddies FEIL: no live world",
                                      "testDeleteBombGathers FEIL: no live world"}));
}

TEST(ScenarioLines, CountFailuresCarryBothCountsInTheGamesForm) {
  EXPECT_EQ(grelk::countFailureLine("testDeleteOnlyActivateWeapons FEIL, expected", 1, 2),
            "testDeleteOnlyActivateWeapons FEIL, expected[1], but got: [2]");
  EXPECT_EQ(grelk::missingBuddiesLine(5, 3), "Teleport: buddies misssing! Must be [5],  but got: [3]");
}

}  // namespace scenario_rules_test
