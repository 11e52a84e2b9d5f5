// Bridge posts announce themselves when they are let go of; the builder
// pairs the first two, orders the bridge and removes both; the bridge's
// density describes four rods between the ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/entities/SceneType.h"
#include "game/items/InventoryFactory.h"
#include "game/items/ItemCreatorTable.h"
#include "game/items/objects/BridgeBuildComponent.h"
#include "game/items/objects/BridgeSegmentDistance.h"
#include "game/items/objects/BridgeStart.h"
#include "game/app/GameContent.h"
#include "tests/items/objects/ObjectsTestSupport.h"

namespace bridge_test {

using namespace grelk;
using objectstest::Vector4d;

// Checks the bridge's distance function by itself, then the path from a let-go post to a bridge
// order. In the fixture a post is made by the registry, added to the world and let go of; the
// builder component on the player collects ends until it has two, then a BuildBridgeMessage
// appears on the bus, where the log counts it. The builder's two end slots are the state shared
// between let-gos, so their order decides which posts pair. The expected densities are the
// distance to the nearest rod minus the radius 1: 3 past the end of the middle rod gives 3 - 1 =
// 2.
TEST(BridgeDensity, FourRodsOfRadiusOneBetweenTheEnds) {
  struct Case {
    const char* what;
    Vector4d start, end, point;
    double expected;
  };
  const Vector4d a(0, 0, 0, 0), b(10, 0, 0, 0);
  const Case cases[] = {
      {"on the lowered middle rod", a, b, Vector4d(5, 0, 0, 0), 0.8 - 1.0},
      {"10 above the level rod at -1.2", a, b, Vector4d(5, 10, -1.2, 0), 9.0},
      {"on the level rod", a, b, Vector4d(5, 0, -1.2, 0), -1.0},
      {"on the rod at 2.4", a, b, Vector4d(5, -0.8, 2.4, 0), -1.0},
      {"beyond the end, along the middle rod", a, b, Vector4d(13, -0.8, 0, 0), 2.0},
      {"w takes no part", Vector4d(0, 0, 0, 7), Vector4d(10, 0, 0, -3), Vector4d(5, 0, 0, 99), -0.2},
      {"ends at the same x and z: the rods coincide", a, Vector4d(0, 6, 0, 0), Vector4d(0, 3, 0, 0), -1.0},
      {"both ends at one point", a, a, Vector4d(0, -0.8, 0, 0), -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(bridgeSegmentDistance(c.start, c.end, c.point), c.expected, 1e-9);
  }
}

// The value is capped, so a far point cannot bring a huge or infinite number into the density. The
// point at x = 5000 lies 4990 beyond the end at x = 10 and would give about 4989 without the cap.
TEST(BridgeDensity, NeverMoreThan899FarFromEveryRod) {
  const Vector4d a(0, 0, 0, 0), b(10, 0, 0, 0);
  for (const Vector4d& far : {Vector4d(5000, 0, 0, 0), Vector4d(0, -1e6, 0, 0), Vector4d(3, 4, 1e9, 0)}) {
    const double value = bridgeSegmentDistance(a, b, far);
    EXPECT_LE(value, 899.0);
    EXPECT_TRUE(std::isfinite(value));
  }
}

class Bridges : public objectstest::WorldObjectsFixture {
 protected:
  void SetUp() override {
    objectstest::WorldObjectsFixture::SetUp();
    // The makers must be installed before a post is created, since setDownPost goes through the
    // item registry.
    content.emplace();
    builder = std::make_shared<BridgeBuildComponent>();
    player = makeEntity(Vector4d(0, 0, 0, 0));
    player->addComponent(builder);
    addEntity(player);
    // Watches the bus itself, under the label the tests later pass to count and of; orders sent
    // before this line would not be counted.
    log.watch<BuildBridgeMessage>(processing->getDispatcher(), "bus");
  }
  void TearDown() override {
    // The installed content goes first, while the base fixture is still up: the reverse of the
    // order in SetUp.
    content.reset();
    objectstest::WorldObjectsFixture::TearDown();
  }
  void dropHandles() override {
    // Releases the fixture's own shared pointers, which would otherwise keep the builder and the
    // player alive.
    builder.reset();
    player.reset();
  }

  // A post made by the registry, as the player's inventory makes it, set
  // down in the world.
  std::shared_ptr<BridgeStart> setDownPost(const Vector4d& at) {
    auto post = std::dynamic_pointer_cast<BridgeStart>(InventoryFactory::createEntity(ITEM_BRIDGE, 0.0, at));
    // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here
    // and the null return lets the caller's ASSERT stop the test.
    EXPECT_NE(post, nullptr);
    if (!post) return nullptr;
    addEntity(post);
    return post;
  }
  // What the player's inventory does when the hold component lets go of
  // the post: it hands the let-go on to the post itself.
  void letGo(const std::shared_ptr<BridgeStart>& post) {
    post->sendMessage(framework::messages::LetGoMessage(player));
    // The results are read after a frame has run, so callers can check the builder and the world's
    // list straight away.
    frame();
  }

  std::shared_ptr<BridgeBuildComponent> builder;
  std::shared_ptr<framework::Entity> player;
  // The game's kinds and makers, put back as they were when it ends.
  std::optional<grelk::GameContent> content;
};

TEST_F(Bridges, APostIsAStaticPlainItemOfTypeTen) {
  auto post = setDownPost(Vector4d(1, 2, 3, 0));
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->getSceneType(), PLAIN_ITEM);
  EXPECT_EQ(post->getItemType(), ITEM_BRIDGE);
  components_test::expectVector(Vector4d(0.1, 1.2, 0.1, 0), post->getSize());
}

// All three posts stand in the world before the first is let go of, so pairing follows the order
// of the let-gos and not mere presence.
TEST_F(Bridges, TheFirstTwoPostsMakeABridgeAndAreRemovedAndTheThirdStartsTheNext) {
  const Vector4d first(0, 5, 0, 0), second(10, 5, 0, 0), third(30, 5, 4, 0);
  auto a = setDownPost(first);
  auto b = setDownPost(second);
  auto c = setDownPost(third);
  ASSERT_TRUE(a && b && c);

  letGo(a);
  EXPECT_TRUE(builder->getEndA().set);
  EXPECT_EQ(builder->getEndA().entity, a);
  EXPECT_EQ(log.count<BuildBridgeMessage>("bus"), 0u) << "one end is no bridge";

  letGo(b);
  const auto orders = log.of<BuildBridgeMessage>("bus");
  ASSERT_EQ(orders.size(), 1u);
  components_test::expectVector(first, orders[0].getStart());
  components_test::expectVector(second, orders[0].getEnd());
  // Checked with ASSERT because the next line calls the callback, and an empty one cannot be
  // called.
  ASSERT_FALSE(orders[0].getCallback().empty());
  // Exact equality is right here: both sides should be the same function on the same inputs. The
  // point is 0.8 above the lowered middle rod, so both give about -0.2.
  EXPECT_EQ(orders[0].getCallback()(first, second, Vector4d(5, 5, 0, 0)),
            bridgeSegmentDistance(first, second, Vector4d(5, 5, 0, 0)));
  EXPECT_FALSE(listed(a));
  EXPECT_FALSE(listed(b));
  // Both slots must be empty again, or the third post would be joined to an old end instead of
  // becoming the next start.
  EXPECT_FALSE(builder->getEndA().set);
  EXPECT_FALSE(builder->getEndB().set);

  letGo(c);
  EXPECT_TRUE(builder->getEndA().set);
  components_test::expectVector(third, builder->getEndA().position);
  EXPECT_TRUE(listed(c)) << "the next start stays until its partner comes";
  EXPECT_EQ(log.count<BuildBridgeMessage>("bus"), 1u);
}

// The message carries the position itself, so a null post still counts as an end. There is then no
// entity to remove, and the two sends must still give exactly one order.
TEST_F(Bridges, AnEndWhosePostHasGoneStillMakesTheBridge) {
  processing->send(BridgeStartSetMessage(nullptr, Vector4d(0, 0, 0, 0)));
  processing->send(BridgeStartSetMessage(nullptr, Vector4d(4, 0, 0, 0)));
  EXPECT_EQ(log.count<BuildBridgeMessage>("bus"), 1u);
}

}  // namespace bridge_test
