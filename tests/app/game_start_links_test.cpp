// The started grid's way to the engines: node and body requests pass to the
// engines until the factory is closed or the World has begun to stop (the
// Physics container no longer takes bodies then, and a body nobody takes
// must not be made).
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <memory>

#include "framework/Gamestate.h"
#include "game/app/GameStartLinks.h"
#include "game/scene/GameAssetHandles.h"
#include "game/world/Meshbuilder.h"

namespace {

using framework::Vector4d;

class CountingFactory : public grelk::ChunkSceneFactory {
 public:
  std::shared_ptr<framework::component::NodeComponent> createMeshNode(const Vector4d&, const grelk::Meshbuilder&,
                                                                      bool) override {
    ++nodes;
    return nullptr;
  }
  std::shared_ptr<framework::component::Component> createTriangleMeshShape(
      const Vector4d&, const Vector4d&, std::unique_ptr<btTriangleMesh> mesh) override {
    if (mesh) ++bodies;
    return nullptr;
  }
  int nodes = 0;
  int bodies = 0;
};

class GameStartLinksTest : public testing::Test {
 protected:
  void TearDown() override { grelk::Gamestate::shutdown(); }
};

TEST_F(GameStartLinksTest, RequestsReachTheEnginesOnlyWhileOpenAndTheWorldRuns) {
  struct Case {
    bool closed;
    bool paused;
    bool passes;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, false}}) {
    SCOPED_TRACE(testing::Message() << "closed " << c.closed << ", paused " << c.paused);
    grelk::Gamestate::get().setPaused(c.paused);
    auto inner = std::make_shared<CountingFactory>();
    grelk::ClosableChunkSceneFactory factory(inner);
    if (c.closed) factory.close();

    grelk::Meshbuilder builder;
    factory.createMeshNode(Vector4d(), builder, false);
    factory.createMeshNode(Vector4d(), builder, true);
    factory.createTriangleMeshShape(Vector4d(), Vector4d(), std::make_unique<btTriangleMesh>());
    EXPECT_EQ(c.passes ? 2 : 0, inner->nodes);
    EXPECT_EQ(c.passes ? 1 : 0, inner->bodies);
    grelk::Gamestate::shutdown();
  }
}

// The terrain materials the mesher uses are those of the Graphics the game
// start handed in, through every wrapper, closed or not: a wrapper that drops
// them meshes the world without its looks.
TEST_F(GameStartLinksTest, TheHandlesGivenReachTheMesherThroughTheWrapper) {
  auto handles = std::make_shared<const grelk::GameAssetHandles>();
  auto engine = std::make_shared<grelk::EngineChunkSceneFactory>(handles);
  EXPECT_EQ(engine->getAssetHandles(), handles);
  for (bool closed : {false, true}) {
    grelk::ClosableChunkSceneFactory wrapper(engine);
    if (closed) wrapper.close();
    EXPECT_EQ(wrapper.getAssetHandles(), handles) << (closed ? "closed" : "open");
  }
  EXPECT_EQ(grelk::EngineChunkSceneFactory().getAssetHandles(), nullptr);
}

}  // namespace
