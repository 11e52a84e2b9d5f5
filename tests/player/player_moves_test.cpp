// Teleport, portals, respawn, and the drill's two terrain edits at the aim
// point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/PhysicsComponent.h"
#include "game/items/objects/Portal.h"
#include "player/PlayerFixture.h"

namespace {

using namespace playertest;

// Moves a player or lets it edit the terrain, then checks the messages this causes, their contents
// and their order. A move shows as a position message followed by a velocity message to the player
// itself; respawning adds a heal, and the edits add a sound. The edits work on the point last
// given by aimAt, so that call has to come first, and the log is cleared after the setup so that
// only the tested call is counted.
class PlayerMovesTest : public PlayerFixture {
 protected:
  // The messages a move sends to the player itself, in order.
  std::vector<std::string> ownMoves() const {
    std::vector<std::string> out;
    // The ids kept are those of the position, velocity, heal and sound messages, so an unwanted
    // heal or sound during a move shows up as an extra entry.
    for (const auto& entry : log.order())
      if (entry == "own:136" || entry == "own:93" || entry == "own:3" || entry == "own:170") out.push_back(entry);
    return out;
  }
};

TEST_F(PlayerMovesTest, TeleportFreezesTheBodyThenMovesAndStopsIt) {
  addPlayer();
  const auto body = player->getBody();
  ASSERT_NE(body, nullptr);
  frame();
  // The body is still frozen from its creation. Unless it is activated first, finding it inactive
  // after the teleport would prove nothing.
  onWorker([&] { body->activate(); });
  ASSERT_TRUE(body->isActive());
  log.clear();

  player->teleport(Vector4d(5.0, 10.0, 5.0, 0.0));
  EXPECT_FALSE(body->isActive());
  EXPECT_EQ(ownMoves(), (std::vector<std::string>{"own:136", "own:93"}));
  const auto position = log.of<fm::PositionMessage>("own");
  ASSERT_EQ(position.size(), 1u);
  EXPECT_EQ(position[0].getFactor(), 1.0);
  expectVector(Vector4d(5.0, 10.0, 5.0, 0.0), position[0].getVector());
  const auto velocity = log.of<fm::VelocityMessage>("own");
  ASSERT_EQ(velocity.size(), 1u);
  EXPECT_EQ(velocity[0].getFactor(), 0.0);
  expectVector(Vector4d(), velocity[0].getVector());
  expectVector(Vector4d(5.0, 10.0, 5.0, 0.0), player->getPosition());
}

TEST_F(PlayerMovesTest, TeleportBeforeTheBodyExistsOnlySendsTheMoves) {
  // makePlayer and watch take the place of addPlayer here, because addPlayer runs a frame and that
  // frame would make the body.
  player = makePlayer();
  watch(player);
  player->teleport(Vector4d(1.0, 2.0, 3.0, 0.0));
  EXPECT_EQ(ownMoves(), (std::vector<std::string>{"own:136", "own:93"}));
}

TEST_F(PlayerMovesTest, APortalSendsThePlayerAboveItAndIsToldSo) {
  addPlayer();
  log.clear();
  auto portal = std::make_shared<grelk::Portal>(Vector4d(2.0, 3.0, 4.0, 0.0));
  player->sendMessage(grelk::TeleportToPortalMessage(portal));
  const auto position = log.of<fm::PositionMessage>("own");
  ASSERT_EQ(position.size(), 1u);
  // The player arrives 0.95 above the portal: 3.0 + 0.95 = 3.95, with x and z unchanged.
  expectVector(Vector4d(2.0, 3.95, 4.0, 0.0), position[0].getVector());
  EXPECT_EQ(log.count<grelk::TeleportedMessage>("bus"), 1u);
  const auto order = log.order();
  // A missing entry gives end(), whose distance is the length of the whole list. If the move were
  // absent, the comparison below would therefore fail instead of passing by accident.
  const auto moved = std::find(order.begin(), order.end(), "own:136");
  const auto told = std::find(order.begin(), order.end(), "bus:89");
  EXPECT_LT(moved - order.begin(), told - order.begin()) << "told only after the move";
}

TEST_F(PlayerMovesTest, RespawnGoesBackToTheStartHealsALittleAndLivesAgain) {
  grelk::Gamestate::get().setPaused(true);
  addPlayer(Vector4d(13.0, -1.5, 0.0, 7.0));
  // Sent while paused, this puts the player below the death height without changing its start. The
  // next live frame kills it, and respawn must still go back to the start.
  player->sendMessage(fm::PositionMessage(1.0, Vector4d(0.0, -150.0, 0.0, 0.0)));
  grelk::Gamestate::get().setPaused(false);
  frame();
  ASSERT_TRUE(player->isDead());
  log.clear();

  player->respawn();
  EXPECT_FALSE(player->isDead());
  EXPECT_EQ(ownMoves(), (std::vector<std::string>{"own:136", "own:93", "own:3"}));
  const auto position = log.of<fm::PositionMessage>("own");
  ASSERT_EQ(position.size(), 1u);
  expectVector(Vector4d(13.0, -1.5, 0.0, 0.0), position[0].getVector());
  const auto heal = log.of<fm::HealMessage>("own");
  ASSERT_EQ(heal.size(), 1u);
  EXPECT_EQ(heal[0].getAmount(), 1.0);
  EXPECT_EQ(log.count<fm::RespawnedMessage>("bus"), 1u);

  // A dead player casts no ray, so a ray in this frame shows that the player's frames do their
  // work again.
  frame();
  EXPECT_EQ(log.count<fm::RaycastDataMessage>("bus"), 1u) << "the next frame casts the ray again";
}

struct FillCase {
  std::string name;
  double distance;  // of the aim point from the player, along x
  bool fills;
};

class PlayerFillTest : public PlayerMovesTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PlayerFillTest, FillsOnlyAwayFromThePlayer) {
  const FillCase& c = GetParam();
  const Vector4d at(4.0, 5.0, 6.0, 0.0);
  addPlayer(at);
  const Vector4d aim = at + Vector4d(c.distance, 0.0, 0.0, 0.0);
  aimAt(nullptr, aim);
  log.clear();
  player->editTerrainAtAimPoint();
  const auto fills = log.of<fm::FillTerrainMessage>("bus");
  if (!c.fills) {
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(log.count<fm::SoundMessage>("own"), 0u);
    return;
  }
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].getFactor(), 1.2);
  expectVector(aim, fills[0].getVector());
  const auto sounds = log.of<fm::SoundMessage>("own");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].getSoundName(), "audio/food_drop.wav");
  EXPECT_EQ(sounds[0].getMinimumInterval(), 200);
}

// The rows close in on the limit: with the player at x = 4, an aim point at 5.2 is too near and
// one at 5.3 is filled. Where exactly the limit lies between the two is left open.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerFillTest,
                         ::testing::Values(FillCase{"OnePointTwoAway", 1.2, false},
                                           FillCase{"OnePointThreeAway", 1.3, true},
                                           FillCase{"FarAway", 3.0, true}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(PlayerMovesTest, DiggingPlaysItsSoundThenCarvesAtTheHitPoint) {
  addPlayer();
  aimAt(nullptr, Vector4d(1.0, 2.0, 3.0, 0.0));
  log.clear();
  player->editTerrainAtHitPoint();
  const auto order = log.order();
  // The whole log must be these two entries. A mismatch ends the test here, before the [0] reads
  // below could meet an empty vector.
  ASSERT_EQ(order, (std::vector<std::string>{"own:170", "bus:180"}));
  const auto carve = log.of<fm::CarveTerrainMessage>("bus");
  EXPECT_EQ(carve[0].getFactor(), 1.0);
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), carve[0].getVector());
  const auto sound = log.of<fm::SoundMessage>("own");
  EXPECT_EQ(sound[0].getSoundName(), "audio/dig.wav");
  EXPECT_EQ(sound[0].getMinimumInterval(), 10);
}

TEST_F(PlayerMovesTest, AfterAMissNeitherEditDoesAnything) {
  addPlayer();
  aimAt(nullptr, Vector4d(10.0, 2.0, 3.0, 0.0));
  // The earlier hit leaves a point behind that an edit could still use. The miss has to make it
  // void, for both edits.
  miss();
  log.clear();
  player->editTerrainAtAimPoint();
  player->editTerrainAtHitPoint();
  EXPECT_EQ(log.size(), 0u);
}

}  // namespace
