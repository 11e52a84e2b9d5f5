// A thrown bomb in the real physics world falls onto the island, blows up
// at its first damaging touch, and its blast digs a crater into the real
// voxel grid: the densities around the blast rise and every chunk whose
// terrain changed rebuilds its meshes and its collision mesh.
#include <gtest/gtest.h>

#include <set>

#include "framework/physics/BodyCreation.h"
#include "game/entities/SceneType.h"
#include "game/physics/Physics.h"
#include "game/weapons/bombs/Bomb.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/ExplosionTiming.h"
#include "graphics/NullDriverGraphics.h"
#include "tests/support/ManualClock.h"
#include "tests/support/WaitFor.h"
#include "world/GridTestSupport.h"

namespace bomb_crater_test {

using framework::ChunkIndex;
using framework::Vector4d;

// The surface of the fixture's island where four chunks meet.
const Vector4d kSurface(40.0, 3.3, 8.0, 0.0);

class BombCrater : public worldtest::GridFixture {
 protected:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  void SetUp() override {
    GridFixture::SetUp();
    scenes = recording = std::make_shared<worldtest::RebuiltChunks>();
    grid->setSceneFactory(recording);
    world->start();
    physics = std::make_shared<grelk::Physics>(world, nullptr, processing);
    ASSERT_TRUE(physics->runInit());
    scene.start(processing);
  }
  void TearDown() override {
    for (const auto& e : processing->getEntityList()) e->removeFromProcessing();
    step();
    kept.clear();
    ASSERT_TRUE(world->invokeAndWait([] {}));
    scene.stop();
    GridFixture::TearDown();
    physics->runStop();
    physics->runDestroy();
    physics.reset();
    world->stopAndJoin();
  }

  // One World tick: the physics world steps and reports, one entity frame.
  void step() {
    physics->step(kFrameSeconds);
    physics->invokeOnPhysicsThread([this] { physics->postStep(); });
    ASSERT_TRUE(world->invokeAndWait([] {}));
    processing->requestFrame();
    drainProcessing();
    drainProcessing();
    ASSERT_TRUE(world->invokeAndWait([] {}));
  }

  // The island's ground as one static body of the terrain's kind.
  void addGround() {
    auto ground = std::make_shared<framework::Entity>(Vector4d(kSurface.x, kSurface.y - 0.5, kSurface.z, 0.0),
                                                      processing);
    ground->addComponent(createBoxPhysics(ground->getPosition(), Vector4d(40.0, 1.0, 40.0, 0.0), 0.0, 1, 1));
    ground->setSceneType(grelk::GRID);
    processing->addEntity(ground);
    kept.push_back(ground);
    step();
  }

  std::vector<std::shared_ptr<grelk::Explosion>> blasts() const {
    std::vector<std::shared_ptr<grelk::Explosion>> out;
    for (const auto& e : processing->getEntityList())
      if (auto x = std::dynamic_pointer_cast<grelk::Explosion>(e); x && x->isBlast()) out.push_back(x);
    return out;
  }

  std::shared_ptr<worldtest::RebuiltChunks> recording;
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Physics> physics;
  tarvok_test::NullDriverGraphics scene;
  std::vector<std::shared_ptr<framework::Entity>> kept;
};

TEST_F(BombCrater, AFallingBombBlowsACraterWhoseChunksAreRebuilt) {
  // The program clock stands: the blast, whose life runs on it, is still
  // there to be looked at however long a step takes on a busy machine.
  testsupport::ManualClock clock;
  initGrid();
  std::vector<ChunkIndex> block;
  for (int x = 3; x <= 6; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 2; ++z) block.emplace_back(x, y, z, 0);
  loadChunks(block);
  const ChunkIndex aimed(5, 0, 1, 0);  // the chunk holding kSurface
  ASSERT_TRUE(chunkAt(aimed) && chunkAt(aimed)->getDensityGrid());
  std::map<ChunkIndex, std::vector<double>> before;
  for (const auto& index : block) {
    if (const auto layer = chunkAt(index)->getDensityGrid()) {
      for (int i = 0; i < grelk::kSampleCount; ++i) before[index].push_back((*layer)[i].w);
    }
  }
  addGround();
  recording->clear();

  auto bomb = std::make_shared<grelk::Bomb>(kSurface + Vector4d(0.0, 1.5, 0.0, 0.0), processing, 0.6, Vector4d());
  processing->addEntity(bomb);
  kept.push_back(bomb);
  ASSERT_TRUE(testsupport::waitFor([&] {
    step();
    return bomb->hasExploded();
  })) << "the bomb never blew up on the ground";
  step();
  const auto exploded = blasts();
  ASSERT_EQ(1u, exploded.size());
  EXPECT_DOUBLE_EQ(1.2, exploded[0]->getRadius());
  EXPECT_TRUE(exploded[0]->isCraterType());
  ASSERT_TRUE(helper->waitForQueuedJobs());

  // Every sample within the crater's reach rose; the chunks that changed
  // were meshed again, with collision meshes.
  const Vector4d centre = exploded[0]->getPosition();
  const double factor = grelk::craterFactorForRadius(exploded[0]->getRadius());
  std::set<Vector4d> changedCorners;
  int raised = 0;
  for (const auto& [index, old] : before) {
    const auto layer = chunkAt(index)->getDensityGrid();
    ASSERT_TRUE(layer);
    bool changed = false;
    for (int i = 0; i < grelk::kSampleCount; ++i) {
      const Vector4d& s = (*layer)[i];
      const double d = Vector4d(s.x - centre.x, s.y - centre.y, s.z - centre.z, 0.0).length();
      if (d < factor) {
        EXPECT_NEAR(old[std::size_t(i)] + factor - d, s.w, 1e-9) << index << " sample " << i;
        changed = true;
        ++raised;
      } else {
        EXPECT_EQ(old[std::size_t(i)], s.w) << index << " sample " << i;
      }
    }
    if (changed) changedCorners.insert(framework::math::chunkCorner(index));
  }
  EXPECT_GT(raised, 0);
  ASSERT_FALSE(changedCorners.empty());
  for (const Vector4d& corner : changedCorners) {
    EXPECT_TRUE(recording->corners().count(corner)) << "mesh of " << corner;
  }
  EXPECT_FALSE(recording->bodyCorners().empty()) << "collision meshes rebuilt";
  for (const Vector4d& corner : recording->bodyCorners()) EXPECT_TRUE(changedCorners.count(corner)) << corner;
}

}  // namespace bomb_crater_test
