// The game start's players over the real player entity: what it makes, and
// how it refuses an entity that is not a player.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/PhysicsComponent.h"
#include "game/app/GamePlayerEntities.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/ItemTypes.h"
#include "game/items/PlayerAimPoint.h"
#include "game/items/RegisterItems.h"
#include "game/player/PlayerAimSources.h"
#include "game/saving/EntityKinds.h"
#include "player/PlayerFixture.h"

namespace {

using namespace playertest;

// Runs GamePlayerEntities against a real Player from the shared fixture. createPlayer's result is
// kept in made as a plain Entity and cast back to Player where a test needs the mass, the start
// position or the body. From there the tests go through the same entity-level calls the game start
// uses: saving, loading, respawning, putting the body to rest and making a starting item. A plain
// entity given to the same calls must be refused without leaving a file behind.
class GamePlayerEntitiesTest : public PlayerFixture {
 protected:
  // The aim sources are disconnected first, then the made player is let go, and only then does the
  // base fixture drop its own handles.
  void dropBodyHandles() override {
    grelk::disconnectPlayerAimSources();
    made.reset();
    PlayerFixture::dropBodyHandles();
  }

  std::shared_ptr<grelk::GamePlayerEntities> players = std::make_shared<grelk::GamePlayerEntities>();
  std::shared_ptr<framework::Entity> made;
};

TEST_F(GamePlayerEntitiesTest, MakesAPlayerWithItsMassThatSavesLoadsAndRespawns) {
  const Vector4d start(13.0, -1.5, 0.0, 0.0);
  made = players->createPlayer(start, 90.0, processing);
  auto madePlayer = std::dynamic_pointer_cast<grelk::Player>(made);
  ASSERT_NE(madePlayer, nullptr);
  EXPECT_EQ(madePlayer->getMass(), 90.0);
  expectVector(start, madePlayer->getStartPosition());
  EXPECT_TRUE(madePlayer->isExcluded());
  watch(madePlayer);
  addEntity(made);
  EXPECT_EQ(made->getSceneType(), static_cast<unsigned>(grelk::PLAYER));

  made->sendMessage(fm::PositionMessage(1.0, Vector4d(3.0, 4.0, 5.0, 0.0)));
  ASSERT_TRUE(players->savePlayerFile(made, playerFile()));
  ASSERT_TRUE(std::filesystem::exists(playerFile()));
  // Moves the player off the saved place, so that the position checked after the load can only
  // have come from the file.
  made->sendMessage(fm::PositionMessage(1.0, Vector4d()));
  ASSERT_TRUE(players->loadPlayerFile(made, playerFile()));
  expectVector(Vector4d(3.0, 4.0, 5.0, 0.0), made->getPosition());

  // A respawn goes to the start position given at creation, not to the position just loaded.
  players->respawn(made);
  expectVector(start, made->getPosition());

  const auto body = madePlayer->getBody();
  ASSERT_NE(body, nullptr);
  // Activated first, on the worker, since a body already at rest would pass the check below
  // without deactivateBody doing anything.
  onWorker([&] { body->activate(); });
  players->deactivateBody(made);
  EXPECT_FALSE(body->isActive());
}

TEST_F(GamePlayerEntitiesTest, RefusesAnEntityThatIsNotAPlayer) {
  auto other = makeEntity();
  EXPECT_FALSE(players->savePlayerFile(other, playerFile()));
  EXPECT_FALSE(std::filesystem::exists(playerFile()));
  EXPECT_FALSE(players->loadPlayerFile(other, playerFile()));
  // respawn reports nothing back, so the refusal shows only in the entity staying at the origin.
  players->respawn(other);
  expectVector(Vector4d(), other->getPosition());
}

TEST_F(GamePlayerEntitiesTest, StartingItemsComeFromTheItemRegistry) {
  const grelk::InstalledEntityKinds kinds(grelk::makeEntityKinds({&grelk::registerItemKinds}));
  grelk::InventoryFactory::registerItemTypes();
  const auto item = players->createStartingItem(grelk::ITEM_STICK);
  ASSERT_NE(item, nullptr);
}

TEST_F(GamePlayerEntitiesTest, ConnectsThePlayersAimToTheItemsLayer) {
  made = players->createPlayer(Vector4d(), 90.0, processing);
  // The wait below reads the aim marker through this fixture handle, so it is set before the first
  // frame runs.
  player = std::dynamic_pointer_cast<grelk::Player>(made);
  addEntity(made);
  // The aim marker, which a hit moves, comes with the body's set-up.
  ASSERT_TRUE(testsupport::waitFor([&] {
    frame();
    // The frame's ray is answered on the physics thread: its miss must not
    // arrive after the aim below.
    drainWorld();
    return player->getAimMarker() != nullptr;
  }));
  aimAt(nullptr, Vector4d(7.0, 8.0, 9.0, 0.0));
  expectVector(Vector4d(7.0, 8.0, 9.0, 0.0), grelk::toolPlacementPoint(*made));
}

}  // namespace
