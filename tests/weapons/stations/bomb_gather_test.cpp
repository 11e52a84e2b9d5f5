// The bomb-gather station in the real physics world and Processing: its cage,
// the robots' requests it answers, the protection a hostile robot has it
// raise and a friendly one has it take down, and the protection's life
// with its station.
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/LogCapture.h"
#include "weapons/stations/StationTestSupport.h"

namespace bomb_gather_test {

using namespace stationstest;

// Each test brings up a station, steers it by messages and reads the outcome in three places: the
// protections listed in the world, the one the station itself reports, and the answers a robot's
// request brings back. The first two should agree, and a standing protection or a missing body
// silences the third. Messages sent through tell are followed by several frames, so the checks
// come after bodies have joined or left. Protections end here by a friendly message, by damage, by
// direct removal or with their station, and most of those paths also check whether the station may
// answer or raise again.
TEST_F(StationScene, TheCageIsOneCompoundOfFourWallsWeighing145WithFriction5) {
  const Vector4d at(2.0, 3.0, -1.0, 0.0);
  const auto station = addStation(at);
  ASSERT_TRUE(station);
  EXPECT_EQ(grelk::PLAIN_ITEM, station->getSceneType());
  EXPECT_EQ(grelk::ITEM_BOMB_GATHER, station->getItemType());
  EXPECT_NE(nullptr, station->getNode());
  EXPECT_EQ(1u, componentsOf<framework::component::PhysicsComponent>(*station)) << "the walls join only as the cage";
  const auto cage = station->getCage();
  ASSERT_TRUE(cage);
  EXPECT_TRUE(inWorld(cage));
  EXPECT_TRUE(station->isActive());

  struct Wall {
    btVector3 offset;
    btVector3 halfSize;
  };
  // Offsets are from the cage's origin, and the order counts because child i is compared with row
  // i. The side walls stand at x = 1.1 and -1.1 and are 0.05 thick, so their inner faces lie at
  // 1.075, while the end walls reach x = 1.0, which leaves a gap of 0.075 at each corner.
  const Wall walls[] = {{{1.1f, 0, 0}, {0.025f, 0.25f, 0.7f}},
                        {{-1.1f, 0, 0}, {0.025f, 0.25f, 0.7f}},
                        {{0, 0, 0.8f}, {1.0f, 0.25f, 0.025f}},
                        {{0, 0, -0.8f}, {1.0f, 0.25f, 0.025f}}};
  onWorld([&] {
    const btRigidBody* body = shapeOf(cage).get();
    const auto* compound = dynamic_cast<const btCompoundShape*>(body->getCollisionShape());
    // A failed ASSERT leaves only this lambda, which is enough to keep the lines after it from
    // using a null pointer.
    ASSERT_NE(nullptr, compound);
    ASSERT_EQ(4, compound->getNumChildShapes());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const btVector3 offset = compound->getChildTransform(i).getOrigin();
      EXPECT_NEAR(walls[i].offset.x(), offset.x(), 1e-5);
      EXPECT_NEAR(walls[i].offset.z(), offset.z(), 1e-5);
      const auto* box = dynamic_cast<const btBoxShape*>(compound->getChildShape(i));
      ASSERT_NE(nullptr, box);
      // Bullet keeps a box's collision margin apart from its stored extents, so the size with the
      // margin is the one that matches the half sizes the box was made with.
      const btVector3 half = box->getHalfExtentsWithMargin();
      EXPECT_NEAR(walls[i].halfSize.x(), half.x(), 1e-4);
      EXPECT_NEAR(walls[i].halfSize.z(), half.z(), 1e-4);
    }
    // Bullet keeps the inverse of the mass. A mass of 146 would differ by only about 0.00005 here,
    // so the tolerance has to be this tight.
    EXPECT_NEAR(1.0 / 145.0, body->getInvMass(), 1e-9);
    EXPECT_NEAR(5.0, body->getFriction(), 1e-6);
    const btVector3 origin = body->getWorldTransform().getOrigin();
    EXPECT_NEAR(at.x, origin.x(), 1e-5) << "placed at the station, not at a wall's offset";
    EXPECT_NEAR(at.y, origin.y(), 1e-5);
    EXPECT_NEAR(at.z, origin.z(), 1e-5);
  });
}

TEST_F(StationScene, AHostileRobotsMessageRaisesOneStaticProtectionOfRadius3And100Health) {
  const auto station = addStation();
  ASSERT_TRUE(station);
  tell(station, fm::RaiseProtectionMessage());
  // By now the first protection has settled into the world, so this second message meets one that
  // stands, not one still being built.
  tell(station, fm::RaiseProtectionMessage());
  ASSERT_EQ(1u, protections().size()) << "one protection at a time";
  const auto protection = protections()[0];
  EXPECT_EQ(protection, station->getProtection());
  EXPECT_EQ(grelk::PROTECTION, protection->getSceneType());
  expectVector(station->getPosition(), protection->getPosition());
  const auto health = protection->getComponent<framework::component::Health>();
  ASSERT_TRUE(health);
  EXPECT_DOUBLE_EQ(100.0, health->getHealth());
  EXPECT_DOUBLE_EQ(100.0, health->getFullHealth());
  const auto sphere = protection->getPhysics();
  ASSERT_TRUE(sphere);
  EXPECT_TRUE(inWorld(sphere));
  onWorld([&] {
    const btRigidBody* body = shapeOf(sphere).get();
    const auto* shape = dynamic_cast<const btSphereShape*>(body->getCollisionShape());
    ASSERT_NE(nullptr, shape);
    EXPECT_NEAR(3.0, shape->getRadius(), 1e-6);
    EXPECT_TRUE(body->isStaticObject());
  });
  // Under Bullet's usual pair filter each body's group must be in the other's mask, so with 2 for
  // both, the sphere meets only bodies that carry bit 2 in their group and in their mask.
  EXPECT_EQ(2, shapeOf(sphere).getCollisionGroup());
  EXPECT_EQ(2, shapeOf(sphere).getCollisionMask());
}

TEST_F(StationScene, AProtectedStationAnswersNoRobotUntilAFriendlyRobotTakesItDown) {
  const auto station = addStation();
  ASSERT_TRUE(station);
  const auto first = ask();
  ASSERT_EQ(1u, first.size()) << "an unprotected station answers at once, on the asking thread";
  EXPECT_EQ(station, first[0]);
  // A request that names nobody has nobody to answer; it must not bring
  // the station (or the sender's thread) down.
  processing->send(fm::FindBombGatherMessage(nullptr));

  tell(station, fm::RaiseProtectionMessage());
  ASSERT_EQ(1u, protections().size());
  // The log is read straight after sending, with no frame between, so an empty result means
  // silence at the moment of asking.
  EXPECT_TRUE(ask().empty());

  tell(station, fm::DropProtectionMessage());
  EXPECT_TRUE(protections().empty()) << "taken out of the world";
  EXPECT_EQ(nullptr, station->getProtection());
  EXPECT_EQ(1u, ask().size());

  // The second drop finds nothing standing. It must neither silence the station nor stop a later
  // raise, which the next lines try in turn.
  tell(station, fm::DropProtectionMessage());
  EXPECT_EQ(1u, ask().size()) << "taking down what is not there changes nothing";
  tell(station, fm::RaiseProtectionMessage());
  EXPECT_EQ(1u, protections().size()) << "a hostile robot may raise it again";
}

TEST_F(StationScene, AStationWhoseBodyLeftTheWorldNeitherAnswersNorRaisesAProtection) {
  const auto station = addStation();
  ASSERT_TRUE(station);
  tell(station, fm::DeactivateBodyMessage());
  ASSERT_FALSE(station->isActive());
  // No protection stands here, so the missing body alone has to keep the station silent.
  EXPECT_TRUE(ask().empty());
  tell(station, fm::RaiseProtectionMessage());
  EXPECT_TRUE(protections().empty());
  EXPECT_EQ(nullptr, station->getProtection());

  // The raise refused above must not be kept for later: if it took effect on the return, the
  // request below would go unanswered.
  tell(station, fm::ReleasedMessage());
  ASSERT_TRUE(station->isActive()) << "back in the world";
  EXPECT_EQ(1u, ask().size());
}

TEST_F(StationScene, AProtectionEndsAtTheFirstHitAfter100DamageAndTheStationAnswersAgain) {
  const auto station = addProtectedStation();
  ASSERT_TRUE(station);
  ASSERT_EQ(1u, protections().size());
  // Held weakly so that the test does not itself keep the protection alive; each lock below lasts
  // for one statement, and the expiry check at the end depends on that.
  std::weak_ptr<grelk::Protection> protection = protections()[0];

  // The first hit leaves 40 of 100 and the second uses up the rest, yet the protection stands. A
  // hit ends it only if the health was already gone when it arrived, so even 1.0 is enough
  // afterwards.
  protection.lock()->sendMessage(fm::DamageMessage(60.0, nullptr));
  protection.lock()->sendMessage(fm::DamageMessage(60.0, nullptr));
  settle();
  ASSERT_EQ(1u, protections().size()) << "no health left, but standing until the next hit";
  EXPECT_TRUE(ask().empty());

  protection.lock()->sendMessage(fm::DamageMessage(1.0, nullptr));
  settle();
  EXPECT_TRUE(protections().empty());
  EXPECT_TRUE(protection.expired()) << "nothing keeps a removed protection";
  EXPECT_EQ(1u, ask().size());
  tell(station, fm::RaiseProtectionMessage());
  EXPECT_EQ(1u, protections().size()) << "a new protection may rise";
}

TEST_F(StationScene, ARemovedProtectionStillHeldSomewhereKeepsTheStationSilentAndIsReported) {
  const auto station = addProtectedStation();
  ASSERT_TRUE(station);
  ASSERT_EQ(1u, protections().size());
  // This strong pointer is the point of the test: the protection leaves the world but the object
  // lives on, so the station's weak reference to it does not expire.
  std::shared_ptr<grelk::Protection> held = protections()[0];
  processing->removeEntity(held);
  settle();
  ASSERT_TRUE(protections().empty());

  // Capturing starts after the removal has settled, so the single line counted below belongs to
  // the one request.
  testsupport::LogCapture captured;
  EXPECT_TRUE(ask().empty());
  EXPECT_EQ(1u, captured.count({"[debug] ", "Protection weak pointer med referanse uten componenter!"}));
  tell(station, fm::RaiseProtectionMessage());
  EXPECT_TRUE(protections().empty()) << "it still counts as standing";

  // Letting go of the last owner expires the station's reference at once, so the next request is
  // answered without a frame or a message.
  held.reset();
  EXPECT_EQ(1u, ask().size()) << "gone at last";
}

TEST_F(StationScene, TheProtectionFollowsEveryMoveOfItsStation) {
  const auto station = addProtectedStation();
  ASSERT_TRUE(station);
  ASSERT_EQ(1u, protections().size());
  const auto protection = protections()[0];
  // Two moves, because a protection that followed only the first would pass with one. The entity's
  // position and its body's origin are checked separately, since one can move without the other.
  for (const Vector4d& to : {Vector4d(4.0, 6.0, -2.0, 0.0), Vector4d(-3.0, 1.5, 7.0, 0.0)}) {
    tell(station, fm::PlaceBodyMessage(1.0, to));
    expectVector(to, station->getPosition());
    expectVector(to, protection->getPosition());
    const btVector3 origin = originOf(protection->getPhysics());
    EXPECT_NEAR(to.x, origin.x(), 1e-5);
    EXPECT_NEAR(to.y, origin.y(), 1e-5);
    EXPECT_NEAR(to.z, origin.z(), 1e-5);
  }
}

TEST_F(StationScene, AProtectionBuiltWhileItsStationMovedStandsWhereTheStationIs) {
  auto station = makeEntity(Vector4d(1.0, 1.0, 1.0, 0.0));
  addEntity(station);
  // Built with the place the station has now, (1, 1, 1). The move that follows is sent before the
  // protection can hear it, so it has to read the station's position again when it starts, or it
  // would stay behind while the station is at (4, 2, -5).
  auto protection = std::make_shared<grelk::Protection>(station->getPosition(), processing, station);
  const Vector4d to(4.0, 2.0, -5.0, 0.0);
  station->sendMessage(fm::PositionMessage(1.0, to));  // before the protection listens
  bringUp(protection);
  drainWorld();
  expectVector(to, protection->getPosition());
  const btVector3 origin = originOf(protection->getPhysics());
  EXPECT_NEAR(to.x, origin.x(), 1e-5);
  EXPECT_NEAR(to.z, origin.z(), 1e-5);
}

// Removed while a robot still holds it as its drop destination, or gone
// altogether: either way its protection leaves the world.
TEST_F(StationScene, TheProtectionEndsWithItsStation) {
  {
    SCOPED_TRACE("station removed, still held");
    const auto station = addProtectedStation();
    ASSERT_TRUE(station);
    ASSERT_EQ(1u, protections().size());
    processing->removeEntity(station);
    settle();
    EXPECT_TRUE(protections().empty());
    // A raise that was still under way on a robot's thread when it left.
    station->createProtection(fm::RaiseProtectionMessage());
    settle();
    EXPECT_TRUE(protections().empty()) << "no protection for a station out of the world";
    entities.clear();
  }
  {
    SCOPED_TRACE("station gone");
    // Not added to Processing, unlike the station above, so dropping the test's own pointer is
    // what ends it.
    auto station = makeEntity(Vector4d(1.0, 1.0, 1.0, 0.0));
    auto protection = std::make_shared<grelk::Protection>(station->getPosition(), processing, station);
    bringUp(protection);
    settle();
    ASSERT_EQ(1u, protections().size()) << "stands while its station exists";
    // This works only if the protection does not own its station; a shared pointer back to it
    // would keep both alive.
    station.reset();
    settle();
    EXPECT_TRUE(protections().empty());
  }
}

TEST_F(StationScene, RobotsRaisingAtOnceRaiseOneProtection) {
  const auto station = addStation();
  ASSERT_TRUE(station);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // The station is captured by value, so the copy of the lambda given to the thread holds its
    // own reference.
    auto raise = [station] {
      for (int i = 0; i < 5; ++i) station->sendMessage(fm::RaiseProtectionMessage());
    };
    std::thread other(raise);
    // Both threads send five raises at the same time, ten a round, and the rounds repeat to give
    // the race many chances. The check for a standing protection and the making of a new one must
    // act as one step.
    raise();
    other.join();
    settle();
    EXPECT_EQ(1u, protections().size());
    // Clears the way for the next round, which would otherwise find a protection already standing
    // and race for nothing.
    tell(station, fm::DropProtectionMessage());
    EXPECT_TRUE(protections().empty());
  }
}

}  // namespace bomb_gather_test
