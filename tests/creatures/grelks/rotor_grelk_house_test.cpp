// The rotor grelk house: six grelks hanging at their heights while it
// stands; destroyed, it releases the living ones, which fall (their bodies
// woken with their new mass), follow the player and throw bombs at it.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <vector>

#include "framework/LifecycleHooks.h"
#include "framework/components/FollowComponent.h"
#include "framework/components/RotateToComponent.h"
#include "framework/physics/BulletShape.h"
#include "game/creatures/grelks/RotorGrelk.h"
#include "game/creatures/grelks/RotorGrelkHouse.h"
#include "game/weapons/throwing/ThrowFireBombsComponent.h"
#include "tests/creatures/grelks/GrelkTestSupport.h"
#include "tests/support/WaitFor.h"

namespace rotor_grelk_house_test {

using grelk::RotorGrelk;
using grelk::RotorGrelkHouse;
using grelkstest::Vector4d;
using framework::component::FollowComponent;
using framework::component::RotateToComponent;

class HouseScene : public grelkstest::GrelkScene {
 protected:
  // The house at the position with its six grelks started.
  std::shared_ptr<RotorGrelkHouse> addHouse(const Vector4d& at) {
    auto house = bring(std::make_shared<RotorGrelkHouse>(at));
    // Each pass runs a frame and drains the scene before looking at the stages. A house without
    // grelks passes at once, because the loop finds nothing unstarted; the tests therefore check
    // the count of six themselves.
    EXPECT_TRUE(testsupport::waitFor([&] {
      frame();
      scene.drain();
      for (const auto& g : house->getCreatedRotorGrelks())
        if (g->getStage() != framework::LifecycleHooks::Started) return false;
      return true;
    })) << "its grelks never started";
    return house;
  }
  // Gives -1 for an entity without a body. A real inverse mass is never negative, so this cannot
  // be mistaken for 0, which Bullet uses for a static body.
  double inverseMassOf(const std::shared_ptr<framework::Entity>& entity) {
    double inverse = -1.0;
    auto body = entity->getComponent<framework::bullet::BulletShape>();
    if (!body) return inverse;
    onWorld([&] { inverse = body->get()->getInvMass(); });
    return inverse;
  }
  // An empty list gives 0 instead of a division by zero.
  static double meanDistance(const std::vector<std::shared_ptr<RotorGrelk>>& grelks, const Vector4d& to) {
    double sum = 0.0;
    for (const auto& g : grelks) sum += g->getPosition().distance(to);
    return grelks.empty() ? 0.0 : sum / static_cast<double>(grelks.size());
  }
};

TEST_F(HouseScene, ItsSixGrelksHangAtTheirHeightsWhileItStands) {
  auto house = addHouse(Vector4d(0.0, 0.0, 0.0, 0.0));
  const std::vector<std::shared_ptr<RotorGrelk>> grelks = house->getCreatedRotorGrelks();
  ASSERT_EQ(6u, grelks.size());
  EXPECT_TRUE(house->hasCreatedRotorGrelks());
  // Both tables follow the order in which the house lists its grelks. The house stands at the
  // origin, so the offsets are also world positions.
  const double heights[] = {9.5, 13.0, 15.0, 17.5, 12.5, 10.3};
  const double xs[] = {8.0, 5.0, 0.2, -3.7, -6.7, -9.3};
  for (std::size_t i = 0; i < grelks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(heights[i], grelks[i]->getPosition().y, 1e-12);
    EXPECT_NEAR(xs[i], grelks[i]->getPosition().x, 1e-12);
    EXPECT_EQ(0.0, grelks[i]->getMass());
    EXPECT_EQ(1u, componentsOf<RotateToComponent>(*grelks[i]));
    EXPECT_EQ(0.0, inverseMassOf(grelks[i])) << "static: no mass";
  }
  simulateSeconds(1.0);
  for (std::size_t i = 0; i < grelks.size(); ++i) EXPECT_NEAR(heights[i], grelks[i]->getPosition().y, 1e-9) << i;
}

TEST_F(HouseScene, DestroyedItReleasesTheLivingGrelksWhichFallFollowAndThrowBombs) {
  auto house = addHouse(Vector4d(0.0, 0.0, 0.0, 0.0));
  // A copy, because the house's own list is empty once it has been destroyed.
  std::vector<std::shared_ptr<RotorGrelk>> grelks = house->getCreatedRotorGrelks();
  ASSERT_EQ(6u, grelks.size());
  // One of them is shot down before its house.
  const std::shared_ptr<RotorGrelk> shotDown = grelks[2];
  report(shotDown, 0.0, 100.0);
  frame();
  // The grelk must be gone before the house dies, or it would be released with the others.
  ASSERT_FALSE(listed(shotDown));
  // Only the local copy shrinks, to the five living grelks; shotDown keeps the removed one alive
  // for the check below.
  grelks.erase(grelks.begin() + 2);

  report(house, 0.0, 50000.0);
  frame();
  frame();
  EXPECT_FALSE(listed(house));
  EXPECT_EQ(1u, blastsAt(house->getPosition()));
  EXPECT_TRUE(house->getCreatedRotorGrelks().empty());
  EXPECT_EQ(0u, componentsOf<FollowComponent>(*shotDown)) << "a removed grelk is skipped";
  std::vector<double> heights;
  for (const auto& g : grelks) {
    // The release swaps the turning component for a following one.
    EXPECT_EQ(0u, componentsOf<RotateToComponent>(*g));
    EXPECT_EQ(1u, componentsOf<FollowComponent>(*g));
    EXPECT_NEAR(1.0 / RotorGrelkHouse::kReleasedMass, inverseMassOf(g), 1e-6);
    // Taken after the release, as the height each fall is measured from.
    heights.push_back(g->getPosition().y);
  }

  // Nobody near: they fall of their own, woken by their new mass.
  simulateSeconds(1.0);
  // A full unit is asked for, so a body that got its mass but stayed asleep fails here.
  for (std::size_t i = 0; i < grelks.size(); ++i)
    EXPECT_LT(grelks[i]->getPosition().y, heights[i] - 1.0) << "grelk " << i << " hangs in the air";

  // The player comes within 30: they follow it and, 6 s after they were
  // made, throw their bombs at it.
  const Vector4d player(18.0, 1.0, 0.0, 0.0);
  // Even the grelk that hung farthest away, at x -9.3, started only 27.3 from the player along x.
  hunted->moveTo(player);
  simulateSeconds(1.0);
  // The mean is compared, so a single grelk that swerves or overshoots does not decide the result.
  const double before = meanDistance(grelks, player);
  // With the two single seconds before, this makes 8 s since the release, past the 6 s the
  // throwers wait.
  simulateSeconds(6.0);
  EXPECT_LT(meanDistance(grelks, player), before - 1.0) << "they follow the player";
  std::size_t throwers = 0;
  for (const auto& g : grelks) {
    auto thrower = g->getComponent<grelk::ThrowFireBombsComponent>();
    ASSERT_NE(nullptr, thrower);
    if (askWorker([&] { return thrower->getLastBomb() != nullptr; })) ++throwers;
  }
  EXPECT_EQ(grelks.size(), throwers) << "every released grelk threw a bomb";
}

TEST_F(HouseScene, AHouseThatMadeItsGrelksBeforeMakesNoneAgainAndOnlyExplodes) {
  auto house = std::make_shared<RotorGrelkHouse>(Vector4d(0.0, 0.0, 0.0, 0.0));
  auto map = components_test::emptyMap();
  map->set("Entity_0/CreatedRotorGrelks", true);
  // The flag has to be loaded before bring, which starts the house and would otherwise let it make
  // its six grelks.
  house->load("Entity_0", map);
  bring(house);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(house->getCreatedRotorGrelks().empty());
  // Searches the whole scene, so grelks that were made but not listed by the house would show up
  // too.
  EXPECT_TRUE(entitiesOf<RotorGrelk>().empty());
  report(house, 0.0, 50000.0);
  frame();
  EXPECT_FALSE(listed(house));
  EXPECT_EQ(1u, blastsAt(house->getPosition()));
  // The explosion must not make or release grelks either.
  EXPECT_TRUE(entitiesOf<RotorGrelk>().empty());
}

}  // namespace rotor_grelk_house_test
