// The main grelk follows the player it notices within 40 units: pushed at
// 5 x distance / 10 while farther than 10 units, stopped within them.
#include <gtest/gtest.h>

#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "game/creatures/grelks/MainGrelk.h"
#include "tests/creatures/grelks/GrelkTestSupport.h"

namespace main_grelk_test {

using grelkstest::Vector4d;
namespace m = framework::messages;

class MainGrelkScene : public grelkstest::GrelkScene {};

TEST_F(MainGrelkScene, FollowsThePlayerItNoticesWithinFortyUnits) {
  clock.set(kStart);
  auto mainGrelk = std::make_shared<grelk::MainGrelk>(Vector4d(0.0, 1.0, 0.0, 0.0), processing);
  log.watchEach<m::VelocityMessage, m::AttackMessage>(mainGrelk, "main");
  bring(mainGrelk);
  struct Case {
    double at;        // seconds after kStart, one detection period after the last
    double distance;  // of the player along x
    bool followed;
    double factor;
  };
  const Case cases[] = {
      {0.3, 41.0, false, 0.0},  // not noticed
      {0.6, 15.0, true, 7.5},
      {0.9, 8.0, true, 0.0},  // stopped within 10
      {1.2, 10.0, true, 0.0},
      {1.5, 20.0, true, 10.0},
  };
  std::size_t pushes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    hunted->moveTo(mainGrelk->getPosition() + Vector4d(c.distance, 0.0, 0.0, 0.0));
    frameAt(c.at);
    if (c.followed) ++pushes;
    const auto pushed = log.of<m::VelocityMessage>("main");
    ASSERT_EQ(pushes, pushed.size());
    if (!c.followed) continue;
    EXPECT_NEAR(c.factor, pushed.back().getFactor(), 1e-9);
    if (c.factor > 0.0) components_test::expectVector(Vector4d(1.0, 0.0, 0.0, 0.0), pushed.back().getVector());
  }
  // Its attack is announced once, at the first detection after a second;
  // nothing of its own acts on it.
  EXPECT_EQ(1u, log.count<m::AttackMessage>("main"));
}

}  // namespace main_grelk_test
