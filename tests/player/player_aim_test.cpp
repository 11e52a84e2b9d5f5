// The aim state: from the real physics ray on a real body, from replies
// sent as the physics side sends them, read safely from other threads, and
// handed to the items layer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/rendering/IrrNode.h"
#include "game/entities/SceneType.h"
#include "game/items/PlayerAimPoint.h"
#include "game/items/plants/PlantingAim.h"
#include "game/player/PlayerAimSources.h"
#include "player/PlayerFixture.h"

namespace {

using namespace playertest;

class PlayerAimTest : public PlayerFixture {
 protected:
  // The eye at (0, 1, 0) looking along +z.
  void lookAlongZ() {
    player->sendMessage(fm::CameraDataMessage(kEye, kView, Vector4d(0.0, 1.0, 10.0, 0.0)));
  }
  Vector4d markerPosition() {
    const auto node = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(player->getAimMarker());
    Vector4d at;
    drainRender();
    EXPECT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(renderWorker, [&] {
      if (!node || !node->getSceneNode()) return;
      const irr::core::vector3df p = node->getSceneNode()->getPosition();
      at = Vector4d(p.X, p.Y, p.Z, 0.0);
    }));
    return at;
  }

  const Vector4d kEye{0.0, 1.0, 0.0, 0.0};
  const Vector4d kView{0.0, 0.0, 1.0, 0.0};
};

TEST_F(PlayerAimTest, TheViewRayFindsABodyInFrontOfTheEye) {
  // A crate whose near face stands at z = 1.5, across the eye's line.
  auto crate = addBodyEntity(Vector4d(0.0, 1.0, 2.0, 0.0), grelk::WOODEN_STOREHOUSE,
                             createBoxPhysics(Vector4d(0.0, 1.0, 2.0, 0.0), Vector4d(1.0, 1.0, 1.0, 0.0), 0.0, 1, 1));
  addPlayer(Vector4d(0.0, 1.0, -5.0, 0.0));
  lookAlongZ();
  frame();
  drainWorld();

  EXPECT_TRUE(player->isAiming());
  EXPECT_EQ(player->getAimedEntity(), crate);
  const Vector4d aim = player->getAimPoint();
  EXPECT_NEAR(aim.x, 0.0, 1e-4);
  EXPECT_NEAR(aim.y, 1.0, 1e-4);
  EXPECT_NEAR(aim.z, 1.5, 1e-3);
  const Vector4d marker = markerPosition();
  EXPECT_NEAR(marker.z, 1.5, 1e-3) << "the marker sits at the hit point";
}

TEST_F(PlayerAimTest, ARayIntoNothingIsAMiss) {
  addPlayer(Vector4d(0.0, 1.0, -5.0, 0.0));
  lookAlongZ();
  aimAt(nullptr, Vector4d(0.0, 1.0, 2.0, 0.0));
  ASSERT_TRUE(player->isAiming());
  frame();
  drainWorld();
  EXPECT_FALSE(player->isAiming());
  EXPECT_EQ(player->getAimedEntity(), nullptr);
  expectVector(kEye + kView, player->getAimPoint());
}

TEST_F(PlayerAimTest, AHitMovesTheAimPointAndTheMarker) {
  addPlayer();
  lookAlongZ();
  auto target = makeEntity();
  aimAt(target, Vector4d(1.0, 2.0, 3.0, 0.0));
  EXPECT_TRUE(player->isAiming());
  EXPECT_EQ(player->getAimedEntity(), target);
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), player->getAimPoint());
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), markerPosition());
}

TEST_F(PlayerAimTest, AResultOfAnotherKindChangesNothing) {
  addPlayer();
  lookAlongZ();
  aimAt(nullptr, Vector4d(1.0, 2.0, 3.0, 0.0));
  player->sendMessage(fm::ShowAimMarkerMessage());
  player->sendMessage(fm::RaycastResultMessage(false, Vector4d(), player, 2));
  EXPECT_TRUE(player->isAiming());
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), player->getAimPoint());
  EXPECT_TRUE(player->getAimMarker()->isActive());
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), markerPosition());
}

TEST_F(PlayerAimTest, AMissHidesTheMarkerAndAimsOneViewAheadOfTheEye) {
  addPlayer();
  lookAlongZ();
  aimAt(nullptr, Vector4d(1.0, 2.0, 3.0, 0.0));
  player->sendMessage(fm::ShowAimMarkerMessage());
  ASSERT_TRUE(player->getAimMarker()->isActive());
  miss();
  EXPECT_FALSE(player->isAiming());
  EXPECT_FALSE(player->getAimMarker()->isActive());
  expectVector(kEye + kView, player->getAimPoint());
  player->sendMessage(fm::ShowAimMarkerMessage());
  EXPECT_TRUE(player->getAimMarker()->isActive()) << "only the next show brings it back";
}

TEST_F(PlayerAimTest, AnEntityNoticeWithoutAResultKeepsTheLastHitPoint) {
  addPlayer();
  lookAlongZ();
  aimAt(nullptr, Vector4d(1.0, 2.0, 3.0, 0.0));
  miss();
  auto silent = makeEntity();
  player->sendMessage(fm::AimedEntityMessage(silent, true));
  EXPECT_TRUE(player->isAiming());
  EXPECT_EQ(player->getAimedEntity(), silent);
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), player->getAimPoint());
}

TEST_F(PlayerAimTest, TheAimedEntityIsNotKeptAlive) {
  addPlayer();
  auto target = makeEntity();
  aimAt(target, Vector4d(1.0, 2.0, 3.0, 0.0));
  target.reset();
  EXPECT_EQ(player->getAimedEntity(), nullptr);
}

TEST_F(PlayerAimTest, TheHideMessageHidesTheMarker) {
  addPlayer();
  player->sendMessage(fm::ShowAimMarkerMessage());
  ASSERT_TRUE(player->getAimMarker()->isActive());
  player->sendMessage(fm::HideAimMarkerMessage());
  EXPECT_FALSE(player->getAimMarker()->isActive());
}

TEST_F(PlayerAimTest, ARemovedPlayerTakesItsMarkerOutOfTheScene) {
  addPlayer();
  const auto marker = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(player->getAimMarker());
  ASSERT_NE(marker, nullptr);
  drainRender();
  ASSERT_NE(marker->getSceneNode(), nullptr);
  processing->removeEntity(player);
  drain();
  frame();
  drainRender();
  EXPECT_EQ(player->getAimMarker(), nullptr);
  EXPECT_EQ(marker->getSceneNode(), nullptr);
}

// The camera and the physics thread write while tools read: every read is
// one whole state, never the eye of one message with the view of another.
TEST_F(PlayerAimTest, ReadersOnOtherThreadsSeeWholeValues) {
  addPlayer();
  miss();
  player->sendMessage(fm::CameraDataMessage(Vector4d(), Vector4d(), Vector4d()));
  constexpr int kWrites = 2000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    auto target = makeEntity();
    for (int i = 1; i <= kWrites; ++i) {
      const double v = i;
      player->sendMessage(fm::CameraDataMessage(Vector4d(v, v, v, 0.0), Vector4d(v, v, v, 0.0), Vector4d()));
      player->sendMessage(fm::AimedEntityMessage(i % 2 ? target : nullptr, true));
    }
    done.store(true);
  });
  int torn = 0;
  while (!done.load()) {
    // Not aiming by a miss is undone by the entity notices; either way the
    // view direction's three parts and the eye travel together.
    const Vector4d view = player->getViewDirection();
    if (view.x != view.y || view.y != view.z) ++torn;
    player->getAimedEntity();
    player->getAimPoint();
  }
  writer.join();
  EXPECT_EQ(torn, 0);
  expectVector(Vector4d(kWrites, kWrites, kWrites, 0.0), player->getViewDirection());
}

TEST_F(PlayerAimTest, TheItemsLayerPlacesToolsAtThePlayersAimPoint) {
  addPlayer();
  grelk::connectPlayerAimSources();
  lookAlongZ();
  aimAt(nullptr, Vector4d(1.0, 2.0, 3.0, 0.0));
  expectVector(Vector4d(1.0, 2.0, 3.0, 0.0), grelk::toolPlacementPoint(*player));
  expectVector(kView, grelk::playerViewDirection(*player));
  // Any other entity keeps the items layer's own rule.
  auto other = makeEntity(Vector4d(5.0, 0.0, 0.0, 0.0));
  expectVector(other->getPosition() + other->getDirection().normalize(), grelk::toolPlacementPoint(*other));
  grelk::disconnectPlayerAimSources();
}

// A sapling let go is planted where the player looks: the game's aim source
// gives the planting the terrain the real view ray hits and the hit point,
// and nothing while the ray misses or for an entity that is not the player.
TEST_F(PlayerAimTest, SaplingsArePlantedWhereTheViewRayMeetsTheTerrain) {
  auto ground = addBodyEntity(Vector4d(0.0, 1.0, 3.0, 0.0), grelk::GRID,
                              createBoxPhysics(Vector4d(0.0, 1.0, 3.0, 0.0), Vector4d(4.0, 4.0, 1.0, 0.0), 0.0, 1, 1));
  addPlayer(Vector4d(0.0, 1.0, -5.0, 0.0));
  grelk::connectPlayerAimSources();
  lookAlongZ();
  frame();
  drainWorld();
  const grelk::PlantingAim aim = grelk::plantingAimOf(*player);
  EXPECT_EQ(aim.entity, ground);
  EXPECT_NEAR(aim.point.z, 2.5, 1e-3) << "the near face of the ground";
  EXPECT_NEAR(aim.point.y, 1.0, 1e-4);
  EXPECT_FALSE(grelk::plantingAimOf(*makeEntity()).entity);
  miss();
  EXPECT_FALSE(grelk::plantingAimOf(*player).entity);
  grelk::disconnectPlayerAimSources();
  aimAt(ground, Vector4d(0.0, 1.0, 2.5, 0.0));
  EXPECT_FALSE(grelk::plantingAimOf(*player).entity) << "disconnected: the planting falls back to a drop";
}

}  // namespace
