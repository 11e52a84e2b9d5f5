// Portals pair up, glow while paired, send a player who stays inside for 3
// seconds to the partner, and do not send an arriving player straight back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/data/DataMap.h"
#include "game/entities/SceneType.h"
#include "game/items/objects/Portal.h"
#include "tests/items/objects/ObjectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace portal_test {

using namespace grelk;
using objectstest::Vector4d;

// Follows portals through pairing, sending and saving by setting the player's position and the
// clock by hand. Portals are placed without running a frame, so a test decides how many exist
// before the first one asks for a partner. A portal's partner, its entry time and its arrival mark
// carry over from frame to frame, which is why the order of moveTo and frameAt matters: the player
// is moved first and the frame at the given time then notices it. The log counts the teleport
// messages that reach the player from the moment it is watched.
class Portals : public objectstest::WorldObjectsFixture {
 protected:
  std::shared_ptr<Portal> placePortal(const Vector4d& at) {
    auto portal = std::make_shared<Portal>(at);
    processing->addEntity(portal);
    return portal;
  }
  // The point a portal watches: one unit above its floor.
  static Vector4d inside(const std::shared_ptr<Portal>& portal) {
    return portal->getPosition() + Vector4d(0.0, 1.0, 0.0, 0.0);
  }
};

TEST_F(Portals, TwoPortalsPairWithEachOtherOnTheirFirstFrameAndGlow) {
  // The player is parked far from both portals, so no visit can interfere with the pairing.
  addTravellingPlayer(Vector4d(50, 0, 50, 0));
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(10, 0, 0, 0));
  frame();
  EXPECT_EQ(a->getSceneType(), PORTAL);
  EXPECT_EQ(a->getPartner(), b);
  EXPECT_EQ(b->getPartner(), a);
  EXPECT_TRUE(a->isGlowing());
  EXPECT_TRUE(b->isGlowing());
}

TEST_F(Portals, APortalAloneNeverGlowsNorSendsThePlayer) {
  // The player stands exactly on the point the portal watches and the times run well past 3
  // seconds, so the missing partner is what prevents the sending.
  auto player = addTravellingPlayer(Vector4d(0, 1, 0, 0));
  auto alone = placePortal(Vector4d(0, 0, 0, 0));
  log.watch<TeleportToPortalMessage>(player, "player");
  for (double t : {0.0, 3.0, 10.0}) frameAt(t);
  EXPECT_EQ(alone->getPartner(), nullptr);
  EXPECT_FALSE(alone->isGlowing());
  EXPECT_EQ(log.count<TeleportToPortalMessage>("player"), 0u);
}

// A later answer replaces an earlier one: a hears b and then c and keeps c, while c hears a and
// then b and keeps b. Partnership is therefore not always mutual, as a points to c but c points to
// b.
TEST_F(Portals, ThreePortalsThatExistBeforeAnyAsksTakeTheLastAnswerOtherThanThemselves) {
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(5, 0, 0, 0));
  auto c = placePortal(Vector4d(10, 0, 0, 0));
  frame();
  EXPECT_EQ(a->getPartner(), c);
  EXPECT_EQ(b->getPartner(), c);
  EXPECT_EQ(c->getPartner(), b);
}

TEST_F(Portals, PortalsPlacedOneAfterAnotherPairInTwosAndAThirdJoinsTheSecond) {
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  frame();
  EXPECT_EQ(a->getPartner(), nullptr) << "the first waits alone";
  auto b = placePortal(Vector4d(5, 0, 0, 0));
  frame();
  EXPECT_EQ(a->getPartner(), b);
  EXPECT_EQ(b->getPartner(), a);
  auto c = placePortal(Vector4d(10, 0, 0, 0));
  frame();
  // The newcomer gets answers from a and b and keeps the last, while b stays with a. A player sent
  // from c to b would so go on to a, not back to c.
  EXPECT_EQ(c->getPartner(), b);
  EXPECT_EQ(a->getPartner(), b) << "a pair keeps each other";
  EXPECT_EQ(b->getPartner(), a);
}

TEST_F(Portals, ARemovedPartnerSendsThePortalBackToAskingAndToTheIdleLook) {
  addTravellingPlayer(Vector4d(50, 0, 50, 0));
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(5, 0, 0, 0));
  frame();
  ASSERT_TRUE(a->isGlowing());
  processing->removeEntity(b);
  // Drops the test's own handle as well, so it does not keep the removed portal alive.
  b.reset();
  frame();
  frame();
  EXPECT_EQ(a->getPartner(), nullptr);
  EXPECT_FALSE(a->isGlowing());
  auto c = placePortal(Vector4d(10, 0, 0, 0));
  frame();
  EXPECT_EQ(a->getPartner(), c) << "it keeps asking and finds the next one";
}

// The player's visits to portal a, step by step: where it stands and when,
// and whether a has sent it to b by then.
TEST_F(Portals, ThePlayerIsSentAfterThreeSecondsInsideAndTheTimeStartsAgainOnEachEntry) {
  auto player = addTravellingPlayer(Vector4d(50, 0, 50, 0));
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(20, 0, 0, 0));
  frame();
  log.watch<TeleportToPortalMessage>(player, "player");
  struct Step {
    const char* what;
    double at;
    Vector4d offset;  // from the point a watches
    std::size_t sentSoFar;
  };
  const Step steps[] = {
      {"steps in", 0.0, Vector4d(0, 0, 0, 0), 0},
      {"still inside at 2.9 s", 2.9, Vector4d(0.5, 0, 0, 0), 0},
      {"exactly 1.0 away counts as outside", 3.5, Vector4d(1.0, 0, 0, 0), 0},
      {"in again", 4.0, Vector4d(0, 0, 0, 0), 0},
      {"2.9 s after entering again", 6.9, Vector4d(0, 0, 0, 0), 0},
      // Just past 3 s: the program clock is read through sums of seconds.
      {"3 s after entering again", 7.001, Vector4d(0, 0, 0, 0), 1},
  };
  // The visit at 3.5 s would already be past 3 seconds counted from the first entry; being exactly
  // 1.0 away it counts as outside and clears the time. The second entry at 4.0 gives 6.9 - 4.0 =
  // 2.9, still too short, and 7.001 - 4.0 = 3.001, which sends.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    moveTo(player, inside(a) + step.offset);
    frameAt(step.at);
    EXPECT_EQ(log.count<TeleportToPortalMessage>("player"), step.sentSoFar);
  }
  const auto sent = log.of<TeleportToPortalMessage>("player");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().getPortal(), b);
  // The player lands at (20, 0.95, 0), just 0.05 below the point b watches at (20, 1, 0). It
  // therefore arrives inside b, which is why an arrival mark is needed.
  components_test::expectVector(b->getPosition() + Vector4d(0, 0.95, 0, 0), player->getPosition());
}

TEST_F(Portals, AnArrivingPlayerStaysUntilItStepsOutAndInAgain) {
  auto player = addTravellingPlayer(Vector4d(50, 0, 50, 0));
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(20, 0, 0, 0));
  frame();
  moveTo(player, inside(a));
  frameAt(0.0);
  frameAt(3.001);
  ASSERT_EQ(player->getPosition().x, 20.0) << "sent to b";
  // Watching starts after the first trip, so the counts below concern the way back alone.
  log.watch<TeleportToPortalMessage>(player, "player");
  // Nearly 97 seconds inside b pass without a sending: while the arrival mark is set, time spent
  // inside does not count.
  for (double t : {3.5, 10.0, 100.0}) frameAt(t);
  EXPECT_EQ(log.count<TeleportToPortalMessage>("player"), 0u) << "the arrival portal holds it";
  // Three units away is outside the radius of 1, so this frame lifts the arrival mark. The entry
  // at 102.0 then starts a new wait: 2.9 s at 104.9 and 3.001 s at 105.001.
  moveTo(player, inside(b) + Vector4d(3, 0, 0, 0));
  frameAt(101.0);
  moveTo(player, inside(b));
  frameAt(102.0);
  frameAt(104.9);
  EXPECT_EQ(log.count<TeleportToPortalMessage>("player"), 0u);
  frameAt(105.001);
  const auto sent = log.of<TeleportToPortalMessage>("player");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().getPortal(), a) << "back after 3 s inside";
}

TEST_F(Portals, EnteredTimeAndTheArrivalMarkAreSavedAndLoaded) {
  auto player = addTravellingPlayer(Vector4d(50, 0, 50, 0));
  auto a = placePortal(Vector4d(0, 0, 0, 0));
  auto b = placePortal(Vector4d(20, 0, 0, 0));
  frame();
  moveTo(player, inside(a));
  frameAt(1.5);
  // Sets the arrival mark through the message alone, so no real trip is needed and the entry time
  // from 1.5 s stays in place.
  processing->send(TeleportedMessage());
  auto map = components_test::emptyMap();
  EXPECT_TRUE(a->save("Entity_3", map));
  // What is saved is the clock reading at entry, not the time spent inside, hence the start value
  // added to 1.5. The tolerance allows for rounding in the sums.
  EXPECT_NEAR(map->get<double>(framework::data::makeKey("Entity_3", "EnteredPortal")), kStart + 1.5, 1e-6);
  EXPECT_TRUE(map->get<bool>(framework::data::makeKey("Entity_3", "HasJustTeleported")));

  auto loaded = std::make_shared<Portal>(Vector4d(0, 0, 0, 0));
  EXPECT_TRUE(loaded->load("Entity_3", map));
  // Here equality is exact, because the portal should hold the very double that was read from the
  // map.
  EXPECT_EQ(loaded->getEnteredTime(), map->get<double>(framework::data::makeKey("Entity_3", "EnteredPortal")));
  EXPECT_TRUE(loaded->hasJustTeleported());
}

// One key holds a string where a number belongs and the other is absent. Loading still succeeds,
// with an entry time of 0 and no arrival mark.
TEST_F(Portals, MissingOrMistypedKeysLoadAsNotInside) {
  auto map = components_test::emptyMap();
  map->set(framework::data::makeKey("P", "EnteredPortal"), std::string("soon"));
  // The capture must exist before load runs, or the warning would be missed.
  testsupport::LogCapture capture;
  auto portal = std::make_shared<Portal>(Vector4d(0, 0, 0, 0));
  EXPECT_TRUE(portal->load("P", map));
  EXPECT_EQ(portal->getEnteredTime(), 0.0);
  EXPECT_FALSE(portal->hasJustTeleported());
  EXPECT_TRUE(capture.contains("[warn ] ")) << "a value of the wrong type is reported";
}

}  // namespace portal_test
