// The glow switch in front of the real Graphics container (null driver): a
// node goes on the glow pass when its owner starts or is told 49, and off
// when it stops or is told 47, 48 or 152; requests alternate strictly,
// starting with 151, whatever threads send the switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "components/ComponentTestSupport.h"
#include "framework/Worker.h"
#include "framework/components/GlowComponent.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/graphics/Graphics.h"
#include "game/scene/NodeFactory.h"
#include "graphics/FakeGraphicsEnvironment.h"

namespace {

using namespace framework::messages;
using components_test::ComponentFixture;
using framework::component::GlowComponent;

// Runs the component against a real Graphics on its own worker thread. The bus log shows which
// requests were sent, and Graphics' node count shows what they led to, so tests can compare both
// with the component's own state.
class GlowTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    environment = std::make_shared<tarvok_test::FakeGraphicsEnvironment>(processing, irr::video::EDT_NULL);
    // The worker is running before Graphics is built on it and initialised.
    world->start();
    graphics = std::make_shared<grelk::Graphics>(world, nullptr, environment);
    ASSERT_TRUE(graphics->runInit());
    log.watch<AddGlowMessage>(processing->getDispatcher(), "bus");
    log.watch<RemoveGlowMessage>(processing->getDispatcher(), "bus");
  }
  // After the entities have stopped (their last requests reached Graphics).
  void dropHandles() override {
    glow.reset();
    owner.reset();
    node.reset();
    // Graphics is stopped and destroyed while its worker still runs; the worker is joined next,
    // and only then is the last handle let go.
    graphics->runStop();
    graphics->runDestroy();
    world->stopAndJoin();
    graphics.reset();
    // The Graphics set-up installs its factory process-wide, and the
    // factory holds the processing.
    grelk::installNodeFactory(nullptr);
    environment.reset();
  }

  // Without a node the component is built with a null one. The owner is not yet added to the
  // processing, so the component stays unstarted until the "start" action.
  void make(bool withNode) {
    if (withNode) node = graphics->getIrrlichtFactory()->createSphereNode(1.0, 8);
    owner = makeEntity();
    glow = std::make_shared<GlowComponent>(owner, node);
    owner->addComponent(glow);
  }
  // The nodes on Graphics' glow list, once everything sent so far has been
  // handled on the render thread.
  std::size_t glowingNodes() {
    // The call waits for the render thread, so the lambda can write to this local by reference and
    // the count is complete when it returns.
    std::size_t count = 0;
    EXPECT_TRUE(framework::irrlicht::invokeOnRenderThreadAndWait(world, [&] { count = graphics->getGlowNodeCount(); }));
    return count;
  }
  void act(const std::string& action) {
    if (action == "start") {
      addEntity(owner);
    } else if (action == "stop") {
      processing->removeEntity(owner);
      // The removal is followed by a frame, so the stop has happened before the next action or
      // check.
      frame();
    } else if (action == "47") {
      owner->sendMessage(DestroyedMessage());
    } else if (action == "48") {
      owner->sendMessage(ShadowOffMessage());
    } else if (action == "49") {
      owner->sendMessage(ShadowOnMessage());
    } else if (action == "152") {
      // Sent to the owner and not to the bus, so a "bus:152" in the log is the component's own
      // request and not this message.
      owner->sendMessage(RemoveGlowMessage(node));
    } else {
      ADD_FAILURE() << "no action " << action;
    }
  }

  std::shared_ptr<tarvok_test::FakeGraphicsEnvironment> environment;
  std::shared_ptr<framework::Worker> world = std::make_shared<framework::Worker>("World");
  std::shared_ptr<grelk::Graphics> graphics;
  std::shared_ptr<framework::component::NodeComponent> node;
  std::shared_ptr<framework::Entity> owner;
  std::shared_ptr<GlowComponent> glow;
};

// A list of actions, the exact requests they must put on the bus, and how many nodes Graphics has
// glowing afterwards.
struct GlowCase {
  const char* what;
  bool withNode;
  std::vector<std::string> actions;
  std::vector<std::string> requests;
  std::size_t glowingAtEnd;
};

class GlowSwitches : public GlowTest, public ::testing::WithParamInterface<GlowCase> {};

TEST_P(GlowSwitches, AlternateStrictlyAndKeepGraphicsInStep) {
  const GlowCase& c = GetParam();
  make(c.withNode);
  for (const std::string& action : c.actions) act(action);
  EXPECT_EQ(log.order(), c.requests) << c.what;
  for (const auto& m : log.of<AddGlowMessage>("bus")) EXPECT_EQ(m.getNode(), node);
  EXPECT_EQ(glowingNodes(), c.glowingAtEnd) << c.what;
}

// A request goes out only when the state changes. In the third case 151 comes from the start, 48
// darkens, 49 lights and 152 darkens again; the closing 47 finds the node dark and adds nothing.
// Without a node no action leads to a request.
INSTANTIATE_TEST_SUITE_P(
    Sequences, GlowSwitches,
    ::testing::Values(
        GlowCase{"start, then on again", true, {"start", "49"}, {"bus:151"}, 1},
        GlowCase{"start, off, on, stop", true, {"start", "47", "49", "stop"},
                 {"bus:151", "bus:152", "bus:151", "bus:152"}, 0},
        GlowCase{"each switch-off message", true, {"start", "48", "49", "152", "47"},
                 {"bus:151", "bus:152", "bus:151", "bus:152"}, 0},
        GlowCase{"a removal told to the owner darkens it", true, {"start", "152", "152"}, {"bus:151", "bus:152"}, 0},
        GlowCase{"off twice, on twice", true, {"start", "47", "47", "49", "49"}, {"bus:151", "bus:152", "bus:151"}, 1},
        GlowCase{"no node, no request ever", false, {"start", "49", "47", "49", "stop"}, {}, 0}));

TEST_F(GlowTest, StopWithoutAStartSendsNothing) {
  make(true);
  // Called directly on a component that never started: it is already dark, so there is nothing to
  // take off the glow pass.
  glow->stop();
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(glow->isGlowing());
}

TEST_F(GlowTest, SwitchesFromSeveralThreadsStillAlternateAndEndAsTheComponentSays) {
  make(true);
  act("start");
  std::vector<std::thread> switchers;
  for (int t = 0; t < 4; ++t) {
    switchers.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) {
        // Adding t puts half the threads on the opposite step, so switches on and off compete
        // instead of arriving in matching runs.
        if ((i + t) % 2 == 0) {
          owner->sendMessage(ShadowOnMessage());
        } else {
          owner->sendMessage(DestroyedMessage());
        }
      }
    });
  }
  for (auto& switcher : switchers) switcher.join();
  const auto order = log.order();
  ASSERT_FALSE(order.empty());
  // How many of the 800 switches lead to a request depends on timing, so only the alternation is
  // checked. Two equal requests in a row would mean that two threads had acted on the same old
  // state, or that sending fell out of step with the change.
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_EQ(order[i], i % 2 == 0 ? "bus:151" : "bus:152") << "request " << i;
  }
  // The first request is the 151 from the start, so an odd number of requests ends on 151,
  // glowing, and an even number ends on 152, dark.
  EXPECT_EQ(glow->isGlowing(), order.size() % 2 == 1);
  // Graphics must agree as well, which holds only if the requests reached it in the order in which
  // the state changed.
  EXPECT_EQ(glowingNodes(), glow->isGlowing() ? 1u : 0u);
}

}  // namespace
