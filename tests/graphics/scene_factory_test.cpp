// The scene factory over the null driver: caches, node creation outside the
// scene graph, attaching, and what a stopped render worker does to them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace {

using tarvok_test::SceneFixture;
using V = framework::GrelkVector<4, double, 0>;

// Runs the factory against the null driver that the shared fixture sets up. The tests call the
// factory from their own thread and use onRenderThread to look at engine objects, so each check
// sees the state the render worker left behind.
class SceneFactory : public SceneFixture {};

// A small image file the null driver can load as a texture.
void writeImage(irr::video::IVideoDriver* driver, const std::string& path) {
  // The caller owns the image that createImage returns, so it has to be dropped once the file is
  // written.
  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(4, 4));
  image->fill(irr::video::SColor(0xff336699));
  ASSERT_TRUE(driver->writeImageToFile(image, path.c_str()));
  image->drop();
}

TEST_F(SceneFactory, CachedTextureNeedsNoRenderThread) {
  const testsupport::TempFolder files("tarvok-graphics");
  writeImage(device->getVideoDriver(), files / "cached.png");
  irr::video::ITexture* first = factory->getTexture(files / "cached.png");
  ASSERT_NE(first, nullptr);
  // With the render worker gone, only a cache hit can still answer.
  renderWorker->stopAndJoin();
  EXPECT_EQ(factory->getTexture(files / "cached.png"), first);
  // A file that was never loaded needs the render worker, so with the worker gone the answer is
  // null and not a wait.
  EXPECT_EQ(factory->getTexture(files / "never_loaded.png"), nullptr);
}

TEST_F(SceneFactory, TextureThatFailedIsLoadedOnTheNextRequest) {
  const testsupport::TempFolder files("tarvok-graphics");
  // The file does not exist yet, so this load fails. The failure must not be remembered, or the
  // request after the file is written would still get null.
  EXPECT_EQ(factory->getTexture(files / "late.png"), nullptr);
  writeImage(device->getVideoDriver(), files / "late.png");
  EXPECT_NE(factory->getTexture(files / "late.png"), nullptr);
}

TEST_F(SceneFactory, ShaderMaterialsThatCannotBeBuiltAreNeverCached) {
  // The null driver has no GPU programming services: every build answers 0.
  const std::uint32_t kind = 204;
  EXPECT_EQ(factory->getShaderMaterial(kind, "fire"), 0);
  // A lookup under the same kind shows that the failed build left no entry. The last lookup
  // repeats this after the terrain and vertical builds, which use the same number.
  EXPECT_EQ(factory->findShaderMaterial(kind), 0);
  EXPECT_EQ(factory->getTerrainShaderMaterial(kind, "shader_terrain", 1, -1, 0, 0), 0);
  EXPECT_EQ(factory->getVerticalTextureMaterial(kind), 0);
  EXPECT_EQ(factory->findShaderMaterial(kind), 0);
}

TEST_F(SceneFactory, ManyThreadsAskingForTheSameTexturesGetOneObjectEach) {
  const testsupport::TempFolder files("tarvok-graphics");
  for (int i = 0; i < 4; ++i) writeImage(device->getVideoDriver(), files / ("t" + std::to_string(i) + ".png"));
  // All eight lists exist before the first thread starts and each thread appends only to its own,
  // so the test needs no lock.
  std::vector<std::vector<irr::video::ITexture*>> seen(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round)
        for (int i = 0; i < 4; ++i)
          seen[t].push_back(factory->getTexture(files / ("t" + std::to_string(i) + ".png")));
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) {
    std::set<irr::video::ITexture*> distinct;
    // Each round asks for textures 0 to 3 in order, so entry k belongs to texture k % 4. For i = 1
    // the loop reads entries 1, 5, 9 and so on up to 77: 20 per thread and 160 over the 8 threads,
    // which must all be the same pointer.
    for (const auto& list : seen)
      for (std::size_t k = i; k < list.size(); k += 4) distinct.insert(list[k]);
    EXPECT_EQ(distinct.size(), 1u);
    // One distinct value alone would also fit if every request had failed, so null is ruled out
    // separately.
    EXPECT_NE(*distinct.begin(), nullptr);
  }
}

TEST_F(SceneFactory, NodesAreBuiltOutsideTheSceneAndJoinItOnlyThroughAddToScene) {
  // Counted before anything is made, so that both the unchanged count after creation and the
  // single extra child after attaching are measured from the same start.
  const irr::u32 before = rootChildren();
  auto sphere = factory->createSphereNode(2.0, 8);
  auto cube = factory->createCubeNode(1.0, V(2, 3, 4, 0));
  auto billboard = factory->createBillboardNode(V(1, 1, 1, 0), 2, 3);
  const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
  auto light = factory->createLightNode(V(0, 5, 0, 0), colour);
  for (const auto& node : {sphere, cube, billboard, light}) ASSERT_NE(engineNode(node), nullptr);
  EXPECT_EQ(rootChildren(), before);

  onRenderThread([&] {
    // The three factors differ on purpose, so swapped axes would show.
    EXPECT_EQ(engineNode(cube)->getScale(), irr::core::vector3df(2, 3, 4));
    auto* l = static_cast<irr::scene::ILightSceneNode*>(engineNode(light));
    EXPECT_FLOAT_EQ(l->getLightData().Radius, 2.0f);
    // The colour array is in red, green, blue, alpha order: element 2 (1.0) must arrive as blue
    // and element 1 (0.25) as green.
    EXPECT_FLOAT_EQ(l->getLightData().AmbientColor.b, 1.0f);
    EXPECT_FLOAT_EQ(l->getLightData().AmbientColor.g, 0.25f);
    factory->addToScene(sphere);
    // A null node and an empty node must both be accepted and add nothing. That is why the count
    // below rises by one, for the sphere, and not by three.
    factory->addToScene(nullptr);
    factory->addToScene(factory->createEmptyNode());
  });
  EXPECT_EQ(rootChildren(), before + 1);
  onRenderThread([&] { EXPECT_EQ(engineNode(sphere)->getParent(), device->getSceneManager()->getRootSceneNode()); });
}

TEST_F(SceneFactory, NewCameraIsActiveBeforeItIsAttached) {
  auto camera = factory->createCameraNode();
  ASSERT_TRUE(camera);
  onRenderThread([&] {
    EXPECT_EQ(device->getSceneManager()->getActiveCamera(), camera->getCamera());
    // Being the active camera does not depend on having a parent, so a new camera can be in use
    // while it is still outside the scene graph.
    EXPECT_EQ(camera->getCamera()->getParent(), nullptr);
    EXPECT_EQ(camera->getCamera()->getTarget(), irr::core::vector3df(0, 0, 100));
  });
  // Callers often hold a camera through the general node type. The cast back has to find the
  // camera again, and must fail for a sphere, or a cast could not be used to tell the two apart.
  std::shared_ptr<framework::component::NodeComponent> asNode = camera;
  EXPECT_TRUE(std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(asNode));
  EXPECT_FALSE(std::dynamic_pointer_cast<framework::irrlicht::IrrCameraNode>(factory->createSphereNode(1, 4)));
}

TEST_F(SceneFactory, ParticleNodeCarriesItsEmitterBox) {
  auto particles = factory->createParticleNode(V(0, 0, 0, 0), V(0, 1, 0, 0), V(2, 2, 2, 0), 0.5f, 10, 20, 100,
                                               200, "graphics_test_tmp/none.png");
  // The texture path names a file this test never creates, so a missing picture must not prevent
  // the node from being built.
  ASSERT_NE(engineNode(particles), nullptr);
  onRenderThread([&] {
    auto* node = static_cast<irr::scene::IParticleSystemSceneNode*>(engineNode(particles));
    auto* emitter = static_cast<irr::scene::IParticleBoxEmitter*>(node->getEmitter());
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getBox().MaxEdge, irr::core::vector3df(1, 1, 1));
    // The single size 0.5 is used for both width and height of a particle, while the vector (2, 2,
    // 2) ends up as the scale of the node and not in the emitter box.
    EXPECT_EQ(emitter->getMaxStartSize(), irr::core::dimension2df(0.5f, 0.5f));
    EXPECT_EQ(node->getScale(), irr::core::vector3df(2, 2, 2));
  });
}

TEST_F(SceneFactory, AGeneratedTextureTheDriverCannotPaintIsNotKeptByIt) {
  irr::video::IVideoDriver* driver = device->getVideoDriver();
  // A texture that is added to the driver and then cannot be painted has to be taken out again.
  // Comparing the count after two requests shows that neither left one behind.
  const irr::u32 before = driver->getTextureCount();
  EXPECT_EQ(factory->getMaterialTexture(3), nullptr) << "the null driver cannot lock textures";
  EXPECT_EQ(factory->getMaterialTexture(3), nullptr);
  EXPECT_EQ(driver->getTextureCount(), before);
}

// Every chunk node asks for its textures and shaders: what the null driver
// cannot make, once known, is answered without the render thread (which
// would make a large image or write shader files only to fail again).
TEST_F(SceneFactory, WhatTheDriverCannotMakeIsAnsweredWithoutTheRenderThreadOnceKnown) {
  // Each case is a request that the null driver can only answer with nothing. It is made once with
  // the render thread free, so that the failure becomes known, and once more with the render
  // thread held.
  struct Case {
    const char* what;
    std::function<bool()> answersNothing;
  };
  const Case cases[] = {
      {"generated texture", [&] { return factory->getMaterialTexture(3) == nullptr; }},
      {"shader material", [&] { return factory->getShaderMaterial(40, "fire") == 0; }},
      {"terrain shader", [&] { return factory->getTerrainShaderMaterial(41, "shader_terrain", 1, 2, 3, 4) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.answersNothing());
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    // Holds the render thread inside this task until the promise is set. The task keeps its own
    // copy of the shared future.
    renderWorker->post([open] { open.wait(); });
    std::atomic<bool> answered{false};
    // The second request runs on a thread of its own, so that the test can notice a request that
    // is stuck and still open the gate.
    std::thread asker([&] {
      EXPECT_TRUE(c.answersNothing());
      answered = true;
    });
    EXPECT_TRUE(testsupport::waitFor([&] { return answered.load(); })) << "it waited for the busy render thread";
    // The gate must open before the join: an asker that did queue work behind the held task could
    // not return otherwise, and the join would hang instead of the test failing.
    gate.set_value();
    asker.join();
  }
}

TEST_F(SceneFactory, StoppedRenderWorkerGivesEmptyNodesInsteadOfHanging) {
  renderWorker->stopAndJoin();
  auto sphere = factory->createSphereNode(1.0, 4);
  // The wrapper exists even when its engine node could not be built. A non-null node therefore
  // says nothing about the engine side, and engineNode has to be checked too.
  ASSERT_TRUE(sphere);
  EXPECT_EQ(engineNode(sphere), nullptr);
  EXPECT_EQ(factory->getMaterialTexture(3), nullptr);
}

}  // namespace
