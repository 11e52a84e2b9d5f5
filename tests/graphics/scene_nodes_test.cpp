// Scene-node components over the null driver: following entity messages,
// shadows and glow by message, materials, removal, and the node factory's
// creation functions.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "SceneFixture.h"
#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/rendering/Material.h"
#include "framework/rendering/MeshCollection.h"
#include "framework/rendering/Model.h"
#include "game/scene/NodeFactory.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

namespace {

using framework::irrlicht::IrrNode;
using tarvok_test::SceneFixture;
using V = framework::GrelkVector<4, double, 0>;
namespace msg = framework::messages;

// Adds three things to the shared fixture: the installed node factory that the grelk creation
// functions use, recorders for messages on the bus, and helpers that put a node into an entity and
// read it back. Node changes are made from the test's thread and carried out by the render worker,
// so checks go through onRenderThread, which also lets work queued earlier finish first.
class SceneNodes : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    grelk::installNodeFactory(factory);
  }
  void TearDown() override {
    // The recorders are disconnected before the base fixture is torn down, so none of them is
    // called while the rest is being taken apart.
    for (auto& c : m_Connections) c.disconnect();
    SceneFixture::TearDown();
  }
  // Records the messages of type M on the shared bus.
  template <class M>
  std::shared_ptr<std::vector<M>> record() {
    // The list is shared between the test and the connected slot, so the slot never writes to a
    // list that has gone, whichever of the two ends first.
    auto seen = std::make_shared<std::vector<M>>();
    m_Connections.push_back(processing->getDispatcher().connect<M>([seen](const M& m) { seen->push_back(m); }));
    return seen;
  }
  // Builds a sphere node, makes it a component of the entity and only then initialises the entity,
  // after which messages sent to the entity reach the node. The node is not attached to the scene
  // here.
  std::shared_ptr<IrrNode> nodeIn(const std::shared_ptr<framework::Entity>& entity) {
    auto node = std::dynamic_pointer_cast<IrrNode>(factory->createSphereNode(1.0, 8));
    entity->addComponent(node);
    entity->init();
    return node;
  }
  irr::core::vector3df positionOf(const std::shared_ptr<IrrNode>& node) {
    irr::core::vector3df at;
    // The read is queued behind the position changes sent earlier, so it returns the position
    // after them and does not touch the engine node from the test's thread.
    onRenderThread([&] { at = node->getSceneNode()->getPosition(); });
    return at;
  }

 private:
  std::vector<boost::signals2::connection> m_Connections;
};

TEST_F(SceneNodes, NodeFollowsPositionRotationAndScaleMessagesOnTheRenderThread) {
  auto entity = makeEntity();
  auto node = nodeIn(entity);
  // The first argument is a factor. With 2.0 the position stays (1, 2, 3), while the scale message
  // below turns (1, 1, 1) into (2, 2, 2).
  entity->sendMessage(msg::PositionMessage(2.0, V(1, 2, 3, 0)));
  entity->sendMessage(msg::OrientationMessage(1.0, V(10, 20, 30, 0)));
  entity->sendMessage(msg::ScaleMessage(2.0, V(1, 1, 1, 0)));
  onRenderThread([&] {
    irr::scene::ISceneNode* n = node->getSceneNode();
    EXPECT_EQ(n->getPosition(), irr::core::vector3df(1, 2, 3)) << "the factor does not scale positions";
    EXPECT_EQ(n->getRotation(), irr::core::vector3df(10, 20, 30));
    EXPECT_EQ(n->getScale(), irr::core::vector3df(2, 2, 2)) << "the factor scales sizes";
  });
}

TEST_F(SceneNodes, SubComponentNodeDoesNotMoveWithTheEntityButStillScales) {
  auto entity = makeEntity();
  auto parent = std::dynamic_pointer_cast<IrrNode>(factory->createSphereNode(1.0, 4));
  auto child = std::dynamic_pointer_cast<IrrNode>(factory->createSphereNode(1.0, 4));
  // Only the parent is added to the entity itself, and the child hangs below it. The same position
  // message then moves the parent to (5, 5, 5) and leaves the child's own position at zero, so the
  // offset is not applied twice when the child is drawn under its parent.
  parent->addSubComponent(child);
  entity->addComponent(parent);
  entity->init();
  entity->sendMessage(msg::PositionMessage(1.0, V(5, 5, 5, 0)));
  EXPECT_EQ(positionOf(parent), irr::core::vector3df(5, 5, 5));
  EXPECT_EQ(positionOf(child), irr::core::vector3df(0, 0, 0));
}

TEST_F(SceneNodes, ShadowRequestsFollowTheConfiguredMode) {
  auto added = record<msg::AddShadowMessage>();
  auto removed = record<msg::RemoveShadowMessage>();
  auto unglow = record<msg::RemoveGlowMessage>();
  auto entity = makeEntity();
  auto node = nodeIn(entity);

  node->removeShadow();  // never on: nothing at all
  EXPECT_TRUE(removed->empty());
  EXPECT_TRUE(unglow->empty());

  node->addShadow();
  // A second request while the shadow is on must send nothing, so one message is recorded for the
  // two calls.
  node->addShadow();
  ASSERT_EQ(added->size(), 1u);
  EXPECT_EQ((*added)[0].getFilterType(), 0);
  // The node starts with a usable configuration: filter 0, with mode 3 in the request to add. The
  // removal further down carries mode 2, so a receiver must not expect the same mode in both
  // messages.
  EXPECT_EQ((*added)[0].getShadowMode(), 3);
  EXPECT_EQ((*added)[0].getNode(), node);

  entity->sendMessage(msg::ShadowOffMessage());  // remove by message
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_EQ((*removed)[0].getFilterType(), 0);
  EXPECT_EQ((*removed)[0].getShadowMode(), 2);
  // Taking the shadow off also asks for the glow to be removed, once. The early removeShadow above
  // sent neither message because nothing was on.
  EXPECT_EQ(unglow->size(), 1u);
  entity->sendMessage(msg::ShadowOnMessage());  // on again by message
  EXPECT_EQ(added->size(), 2u);

  auto unconfigured = nodeIn(makeEntity());
  // Neither the pair (6, 1) nor the pair (1, 5) stands for a shadow that can be requested, so
  // sendShadow stays silent for both and the count remains at the two messages from the first
  // node.
  unconfigured->setShadowMode(6, 1);
  unconfigured->sendShadow();
  unconfigured->setShadowMode(1, 5);
  unconfigured->sendShadow();
  EXPECT_EQ(added->size(), 2u);
}

TEST_F(SceneNodes, HideShowAndRemovalMessages) {
  auto entity = makeEntity();
  auto node = nodeIn(entity);
  auto visible = [&] {
    bool v = false;
    // Visibility is read on the render thread, behind the hide or show that the message queued.
    onRenderThread([&] { v = node->getSceneNode()->isVisible(); });
    return v;
  };
  EXPECT_TRUE(node->isActive());
  entity->sendMessage(msg::DeactivateNodeMessage());
  EXPECT_FALSE(visible());
  entity->sendMessage(msg::ActivateNodeMessage());
  EXPECT_TRUE(visible());

  // Recording starts just before the removal, so the list holds only what this removal causes.
  auto removals = record<msg::RemoveSceneNodeMessage>();
  entity->sendMessage(msg::RemoveNodeMessage());
  EXPECT_EQ(entity->getComponents().size(), 1u) << "still drawn until the entity's next frame";
  // The message only marks the node. The entity takes the component out in its next process call,
  // and the bus has then carried exactly one removal naming that node.
  entity->process();
  EXPECT_TRUE(entity->getComponents().empty());
  ASSERT_EQ(removals->size(), 1u);
  EXPECT_EQ((*removals)[0].getComponent(), node);
}

TEST_F(SceneNodes, RemovedNodeLeavesTheSceneAndIgnoresLaterCalls) {
  auto node = std::dynamic_pointer_cast<IrrNode>(factory->createSphereNode(1.0, 4));
  // The node has to be attached first, or there would be no child for the removal to take away.
  onRenderThread([&] { factory->addToScene(node); });
  const irr::u32 before = rootChildren();
  node->removeSceneNode();
  EXPECT_EQ(rootChildren(), before - 1);
  EXPECT_EQ(node->getSceneNode(), nullptr);
  // From here on the wrapper has no engine node. Position, animation and material calls must do
  // nothing, and the mesh copy must come back empty, instead of reaching through a null pointer.
  node->setPosition(V(1, 1, 1, 0));
  node->playAnimation(0, 10, 1);
  node->setMaterial(std::make_shared<framework::Material>(5u), 0);
  EXPECT_FALSE(node->getMeshCollection());
  // Lets the render thread run whatever the calls above may have queued while the node still
  // exists, so a late access would show up inside this test.
  onRenderThread();
}

// Utils without a scene factory give no render thread: the node's engine
// work is dropped, its mesh copy answers nothing, and at its end it lets its
// engine node go on the thread where it ends.
TEST_F(SceneNodes, NodeWithoutAFactoryDropsItsWorkAndLetsItsEngineNodeGoWhereItEnds) {
  // Kept as a raw pointer so the engine node can still be examined after its wrapper has ended.
  // The scene's own reference keeps it alive until the remove at the end.
  irr::scene::ISceneNode* engine = nullptr;
  onRenderThread([&] {
    engine = device->getSceneManager()->addEmptySceneNode();
    // The scene holds one reference and this makes two. The wrapper gives its reference back when
    // it ends, which leaves the 1 checked below.
    engine->grab();  // the wrapper's reference
  });
  {
    // The null first argument stands where the scene factory would be, so the node finds no render
    // thread through these utils.
    auto utils = std::make_shared<framework::irrlicht::IrrUtils>(nullptr, device, processing);
    auto node = std::make_shared<IrrNode>(engine, utils);
    node->setPosition(V(1, 2, 3, 0));
    node->setVisible(false);
    EXPECT_FALSE(node->getMeshCollection());
    onRenderThread([&] {
      // Position and visibility still have their starting values, which shows that both calls were
      // dropped and not carried out on the calling thread.
      EXPECT_EQ(engine->getPosition(), irr::core::vector3df(0, 0, 0));
      EXPECT_TRUE(engine->isVisible());
    });
  }
  onRenderThread([&] {
    EXPECT_EQ(engine->getReferenceCount(), 1) << "only the scene holds it";
    // Releases the last reference, so the pointer must not be used after this.
    engine->remove();
  });
}

TEST_F(SceneNodes, MaterialWithoutShaderGetsItsTextureAndBlendModeOnly) {
  auto node = std::dynamic_pointer_cast<IrrNode>(factory->createSphereNode(1.0, 4));
  auto material = std::make_shared<framework::Material>(113u);
  material->getProperties().blendMode = 4;
  material->getProperties().shaderKind = 6;  // ignored: shader off
  material->getProperties().layerTextureNames[1] = "media/none.png";
  material->getProperties().backfaceCulling = false;
  material->getProperties().emissiveColour = {1.0, 0.0, 0.0, 1.0};
  node->setMaterial(material, 0);
  onRenderThread([&] {
    const irr::video::SMaterial& m = node->getSceneNode()->getMaterial(0);
    // Blend mode 4 maps to the engine's vertex alpha type. The shader kind set above must have no
    // influence on it.
    EXPECT_EQ(m.MaterialType, irr::video::EMT_TRANSPARENT_VERTEX_ALPHA);
    // The file named for layer 1 does not exist, so the layer stays empty while the rest of the
    // material is still applied.
    EXPECT_EQ(m.getTexture(1), nullptr);
    EXPECT_FALSE(m.BackfaceCulling);
    // The colour is given as red, green, blue, alpha from 0 to 1, and the engine packs it with
    // alpha first: (1, 0, 0, 1) becomes ff ff 00 00.
    EXPECT_EQ(m.EmissiveColor.color, 0xffff0000u);
  });
}

TEST_F(SceneNodes, ModelNodeOfAnEntityGoneBeforeTheRenderThreadRanGetsNoEngineNode) {
  auto removals = record<msg::RemoveSceneNodeMessage>();
  auto model = std::make_shared<framework::Model>("models/none.obj");
  std::atomic<int> called{0};
  grelk::NodeCallback callback([&called](const grelk::NodePtr&) { ++called; });
  grelk::NodePtr node;
  onRenderThread([&] {
    // Made on the render thread, so its request waits behind this task and
    // the node never reaches an entity before it runs.
    node = grelk::createModelNodeWithCallback(callback, V(), V(1, 1, 1, 0), model);
    EXPECT_FALSE(node->isReady());
  });
  // Waits behind the queued build. By now the build has found a node without an owner, so it
  // announces the removal and calls the callback, but makes no engine node.
  onRenderThread();
  EXPECT_EQ(called.load(), 1) << "the callback still gets the node";
  ASSERT_EQ(removals->size(), 1u);
  EXPECT_EQ((*removals)[0].getComponent(), node);
  auto irrNode = std::dynamic_pointer_cast<IrrNode>(node);
  ASSERT_TRUE(irrNode);
  EXPECT_EQ(irrNode->getSceneNode(), nullptr);
}

TEST_F(SceneNodes, ModelNodeIsBuiltDressedAndMadeReadyOnTheRenderThread) {
  const testsupport::TempFolder files("tarvok-graphics");
  {
    std::ofstream obj(files / "tri.obj");
    // Four vertices and two triangles, which gives the 6 indices expected below. The largest x is
    // 1, so after scaling by 2 the largest size along x has to be 2.
    obj << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n";
  }
  auto entity = makeEntity();
  auto material = std::make_shared<framework::Material>(113u);
  auto model = std::make_shared<framework::Model>(files / "tri.obj", nullptr, nullptr, material);
  grelk::NodePtr node;
  onRenderThread([&] {
    node = grelk::createModelNode(V(1, 2, 3, 0), V(2, 2, 2, 0), model);
    // Still inside the render thread's task, so the node has its owner before the queued build can
    // start. Added after this block, it could come too late.
    entity->addComponent(node);
    // Clears the entity's flag, so that finding it ready afterwards proves the finished build set
    // it.
    entity->setReady(false);
  });
  onRenderThread();
  auto irrNode = std::dynamic_pointer_cast<IrrNode>(node);
  ASSERT_TRUE(irrNode);
  ASSERT_NE(irrNode->getSceneNode(), nullptr);
  EXPECT_TRUE(node->isReady());
  EXPECT_TRUE(entity->isReady());
  onRenderThread([&] {
    EXPECT_EQ(irrNode->getSceneNode()->getType(), irr::scene::ESNT_ANIMATED_MESH);
    // Unlike the nodes made directly by the factory, one from the creation function ends up
    // attached to the scene without a call to addToScene.
    EXPECT_EQ(irrNode->getSceneNode()->getParent(), device->getSceneManager()->getRootSceneNode());
    EXPECT_EQ(irrNode->getSceneNode()->getPosition(), irr::core::vector3df(1, 2, 3));
  });
  const auto mesh = node->getMeshCollection();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->getIndexCount(), 6);
  double largest = 0;
  // The engine's OBJ loader mirrors x; the size is what counts here.
  for (const auto& v : mesh->getVertices()) largest = std::max(largest, std::fabs(v.m_Position.x));
  EXPECT_DOUBLE_EQ(largest, 2.0) << "positions carry the node's scale";
}

TEST_F(SceneNodes, ModelNodeMadeForAnEntityIsBuiltEvenWhenTheRenderThreadIsQuicker) {
  const testsupport::TempFolder files("tarvok-graphics");
  {
    std::ofstream obj(files / "tri.obj");
    obj << "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n";
  }
  auto model = std::make_shared<framework::Model>(files / "tri.obj");
  auto removals = record<msg::RemoveSceneNodeMessage>();
  // From another thread, with the render thread idle: the build may run at
  // once, before this thread does anything more. Made for its entity, the
  // node is already owned by then.
  for (int i = 0; i < 20; ++i) {
    auto entity = makeEntity();
    // The entity is passed in, so the node is owned before its build is queued. Adding it
    // afterwards would leave a gap in which an idle render thread could find no owner and give the
    // node up.
    grelk::NodePtr node = grelk::createModelNodeFor(entity, V(), V(1, 1, 1, 0), model);
    ASSERT_TRUE(node);
    // Gives the render thread time to run the build before this thread continues. Twenty rounds
    // make it likely that the quick order really happens.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    onRenderThread();
    EXPECT_EQ(node->getOwner(), entity);
    EXPECT_TRUE(node->isReady());
    auto irrNode = std::dynamic_pointer_cast<IrrNode>(node);
    ASSERT_TRUE(irrNode);
    EXPECT_NE(irrNode->getSceneNode(), nullptr);
  }
  // One removal message would mean that a build had found its node without an owner.
  EXPECT_TRUE(removals->empty());
}

TEST_F(SceneNodes, WaitingCreationAttachesBeforeItReturnsAndCallbacksComeInOrder) {
  const irr::u32 before = rootChildren();
  auto sphere = grelk::createSphereNodeAndWait(V(1, 1, 1, 0), 8, nullptr, 2.0);
  auto sphereNode = std::dynamic_pointer_cast<IrrNode>(sphere);
  ASSERT_TRUE(sphereNode);
  // Read with no flush in between: when the waiting form returns, the engine node must already be
  // there and attached.
  irr::scene::ISceneNode* engine = sphereNode->getSceneNode();
  onRenderThread([&] { EXPECT_EQ(engine->getParent(), device->getSceneManager()->getRootSceneNode()); });
  EXPECT_EQ(rootChildren(), before + 1);

  std::vector<int> order;
  grelk::NodePtr first, second;
  grelk::NodeCallback one([&order](const grelk::NodePtr&) { order.push_back(1); });
  grelk::NodeCallback two([&order](const grelk::NodePtr&) { order.push_back(2); });
  onRenderThread([&] {
    // Both calls are made on the render thread, so their attach steps queue up behind this task in
    // the order of the calls, and the callbacks have to follow that order.
    first = grelk::createCubeNodeWithCallback(one, V(), V(1, 1, 1, 0), 1.0);
    second = grelk::createCameraNodeWithCallback(two);
    EXPECT_TRUE(order.empty()) << "on the render thread the attach still waits its turn";
  });
  onRenderThread();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(NodeFunctions, WithoutAnInstalledFactoryNothingIsMade) {
  // The installed factory is shared by all the grelk creation functions, so it is cleared here
  // explicitly. The SceneNodes fixture installs its own in every SetUp and does not depend on what
  // this test leaves.
  grelk::installNodeFactory(nullptr);
  EXPECT_FALSE(grelk::createSphereNode(V(), 4, nullptr, 1.0));
}

// A render thread that is busy (here: held until the test lets it go) must
// not hold the caller of a node creation for good: the caller gives up with
// no node, and the build that runs later drops its node instead of leaving
// it in the scene or leaking it.
TEST_F(SceneNodes, ACreationGivesUpOnABusyRenderThreadAndLeavesNothingBehind) {
  const irr::u32 before = rootChildren();
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  renderWorker->post([open] { open.wait(); });
  std::atomic<bool> returned{false};
  grelk::NodePtr sphere;
  std::thread caller([&] {
    // Runs on a separate thread because the call blocks until it gives up, and the test has to
    // stay free to open the gate.
    sphere = grelk::createSphereNodeAndWait(V(1, 1, 1, 0), 8, nullptr, 2.0);
    returned.store(true);
  });
  const bool gaveUp = testsupport::waitFor([&] { return returned.load(); });
  // Opened whether or not the caller gave up, because a caller still waiting could otherwise never
  // be joined.
  gate->set_value();
  caller.join();
  // Checked only after the join. ASSERT leaves the test at once, and destroying a thread that is
  // still joinable ends the whole program. The join also makes it correct to read sphere here.
  ASSERT_TRUE(gaveUp) << "the caller waited on the busy render thread without end";
  const auto irrNode = std::dynamic_pointer_cast<IrrNode>(sphere);
  // The caller does receive a wrapper after giving up. What it lacks is the engine node.
  ASSERT_TRUE(irrNode);
  EXPECT_EQ(nullptr, irrNode->getSceneNode()) << "no engine node was built while the render thread was held";
  // The build that was queued behind the gate runs before this returns, so the child count below
  // is taken after it had its chance to add something.
  onRenderThread([] {});
  EXPECT_EQ(rootChildren(), before) << "the late build left nothing in the scene";
}

}  // namespace
