// The drill on the real voxel grid: aimed at a terrain chunk, the drill held
// in the real player's hand has that player carve at its view ray's hit point, and the hole shows
// in the chunk's densities and in its rebuilt mesh and collision mesh; on
// island 5 nothing is dug.
#include <gtest/gtest.h>

#include <irrlicht.h>

#include <set>

#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "game/scene/NodeFactory.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/player/Player.h"
#include "game/player/PlayerAimSources.h"
#include "game/weapons/tools/ToolHolder.h"
#include "game/weapons/tools/ToolKinds.h"
#include "game/weapons/tools/WeaponTool.h"
#include "tests/support/EntityStart.h"
#include "tests/support/ManualClock.h"
#include "tests/support/NullDriverScene.h"
#include "tests/world/GridTestSupport.h"

namespace drill_digs_grid_test {

using framework::ChunkIndex;
using framework::Vector4d;
namespace fm = framework::messages;

// Where chunk (4, 0, 0) meets its neighbours, at the island's surface.
const Vector4d kHitPoint(40.0, 3.3, 8.0, 0.0);
const ChunkIndex kChunk(4, 0, 0, 0);
// The player's carve.
constexpr double kDigRadius = 1.0;

class CollisionMeshes : public worldtest::FakeSceneFactory, public worldtest::CornerSet {
 public:
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d& corner, const Vector4d& vector, std::unique_ptr<btTriangleMesh> mesh) override {
    if (mesh && mesh->getNumTriangles() > 0) insert(corner);
    return FakeSceneFactory::createTriangleMeshShape(corner, vector, std::move(mesh));
  }
};

class DrillOnGrid : public worldtest::GridFixture, protected testsupport::NullDriverScene {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    clock.set(1000.0);
    collisions = std::make_shared<CollisionMeshes>();
    scenes = collisions;
    grid->setSceneFactory(collisions);
    grelk::connectPlayerAimSources();
    // The player keeps a hit point only with its aim marker, a real node.
    ASSERT_NO_FATAL_FAILURE(openNullScene(processing));
    grelk::installNodeFactory(factory);
  }
  void TearDown() override {
    if (drill) processing->removeEntity(drill);
    if (player) processing->removeEntity(player);
    drainProcessing();
    drill.reset();
    player.reset();
    grelk::disconnectPlayerAimSources();
    GridFixture::TearDown();
    grelk::installNodeFactory(nullptr);
    closeNullScene();
  }

  void bringUp(const std::shared_ptr<framework::Entity>& entity) {
    ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, entity, [this] { processing->requestFrame(); }))
        << "the entity never started";
  }
  // The loaded chunks around the hit point, a player aiming at it, and a
  // drill that has rested for its 100 ms.
  void prepare() {
    initGrid();
    loadChunks(indicesBetween(ChunkIndex(3, -1, -1, 0), ChunkIndex(6, 0, 2, 0)));
    // Paused: the player makes no body (there is no physics here).
    grelk::Gamestate::get().setPaused(true);
    player = std::make_shared<grelk::Player>(Vector4d(40.0, 8.0, 2.0, 0.0), 90.0, processing,
                                             folder->folder() + "/player.dat");
    grelk::Gamestate::get().setPlayer(player);
    bringUp(player);
    player->sendMessage(fm::ShowAimMarkerMessage());
    player->sendMessage(fm::RaycastResultMessage(true, kHitPoint, player, grelk::Player::kViewRayKind));
    drill = grelk::createDrillTool(Vector4d(40.0, 8.0, 3.0, 0.0));
    bringUp(drill);
    // In the player's hand: the drill digs for the one who holds it.
    player->sendMessage(fm::HoldWeaponMessage(drill, Vector4d()));
    // The holder takes it on "ProcessingWorker".
    drainProcessing();
    ASSERT_EQ(std::shared_ptr<grelk::ToolHolder>(player), drill->getHolder());
    clock.advance(0.1);
    collisions->clear();
  }
  std::vector<double> densities() {
    std::vector<double> out;
    const auto layer = chunkAt(kChunk)->getDensityGrid();
    for (int i = 0; i < grelk::kSampleCount; ++i) out.push_back((*layer)[i].w);
    return out;
  }

  testsupport::ManualClock clock;
  std::shared_ptr<CollisionMeshes> collisions;
  std::shared_ptr<grelk::Player> player;
  std::shared_ptr<grelk::WeaponTool> drill;
};

TEST_F(DrillOnGrid, DigsAHoleIntoTheDensitiesAndTheCollisionMesh) {
  prepare();
  const auto before = densities();
  drill->sendMessage(fm::ToolActionOnEntityMessage(chunkAt(kChunk)));
  ASSERT_TRUE(testsupport::waitFor([&] {
    drainProcessing();
    helper->waitForQueuedJobs();
    return densities() != before;
  }));
  ASSERT_TRUE(helper->waitForQueuedJobs());

  const auto layer = chunkAt(kChunk)->getDensityGrid();
  int dug = 0;
  for (int i = 0; i < grelk::kSampleCount; ++i) {
    const Vector4d sample = (*layer)[i];
    const double distance = Vector4d(sample.x - kHitPoint.x, sample.y - kHitPoint.y, sample.z - kHitPoint.z, 0).length();
    if (distance < kDigRadius) {
      EXPECT_DOUBLE_EQ(1.0, sample.w) << "sample " << i << " inside the hole is air";
      if (before[std::size_t(i)] != 1.0) ++dug;
    } else {
      EXPECT_DOUBLE_EQ(before[std::size_t(i)], sample.w) << "sample " << i << " outside the hole";
    }
  }
  EXPECT_GT(dug, 0) << "some ground was taken away";
  EXPECT_EQ(1u, collisions->corners().count(framework::math::chunkCorner(kChunk)))
      << "the chunk's collision mesh was rebuilt";
}

TEST_F(DrillOnGrid, DigsNothingOnIslandFiveButStillCountsTheUse) {
  islands->island = std::make_shared<worldtest::FakeIsland>(5, false);
  prepare();
  const auto before = densities();
  const double lastUse = drill->getLastUseTime();
  drill->sendMessage(fm::ToolActionOnEntityMessage(chunkAt(kChunk)));
  drainProcessing();
  ASSERT_TRUE(helper->waitForQueuedJobs());
  EXPECT_EQ(before, densities());
  EXPECT_TRUE(collisions->corners().empty());
  EXPECT_GT(drill->getLastUseTime(), lastUse);
}

}  // namespace drill_digs_grid_test
