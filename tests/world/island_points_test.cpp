/*
 * Checks which positions an island accepts as renew points and what it works out from them: a
 * factor that grows with distance and two tests of nearness. Entities carry the positions in, the
 * island lists them in order of arrival, and each reward reaches the test as a message to the
 * player held by the links object. That player has to be set before points are added, or no reward
 * is heard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/messages/catalogue/ExperienceMessages.h"
#include "tests/world/IslandTestSupport.h"

namespace {

using framework::Vector4d;
using worldtest::IslandFixture;

using Experience = framework::messages::AddExperienceMessage;

class IslandPointsTest : public IslandFixture {
 protected:
  void SetUp() override {
    IslandFixture::SetUp();
    links->player = std::make_shared<framework::Entity>(Vector4d(), processing);
    links->player->connect<Experience>([this](const Experience& m) { gained.push_back(m.getValue()); });
  }
  std::shared_ptr<framework::Entity> entityAt(const Vector4d& p) {
    return std::make_shared<framework::Entity>(p, processing);
  }
  std::vector<int> gained;
};

TEST_F(IslandPointsTest, EachNewRenewPositionGivesOneExperiencePoint) {
  auto isl = makeIsland(Vector4d(16, 0, 0, 0), 32);
  isl->addRenewPoint(entityAt(Vector4d(12, 4, 3, 0)));
  isl->addRenewPoint(entityAt(Vector4d(12, 4, 3, 9)));  // the same place: w plays no part
  isl->addRenewPoint(entityAt(Vector4d(12, 4, 3.5, 0)));
  isl->addRenewPoint(nullptr);
  // Four calls bring two rewards: the repeated place and the null entity add neither a point nor
  // experience. The list is read right after the calls, so the message has to arrive within
  // addRenewPoint itself.
  EXPECT_EQ(gained, (std::vector<int>{1, 1}));
  EXPECT_EQ(isl->getRenewPoints(), (std::vector<Vector4d>{Vector4d(12, 4, 3, 0), Vector4d(12, 4, 3.5, 0)}));
  EXPECT_TRUE(isl->isRenewPoint(Vector4d(12, 4, 3.5, 0)));
  // 3.25 lies a quarter from both stored points and still fails: the lookup wants a stored place,
  // not a close one.
  EXPECT_FALSE(isl->isRenewPoint(Vector4d(12, 4, 3.25, 0)));

  links->player.reset();
  isl->addRenewPoint(entityAt(Vector4d(1, 1, 1, 0)));
  EXPECT_EQ(isl->getRenewPoints().size(), 3u) << "kept even with no player to reward";
}

TEST_F(IslandPointsTest, TheRenewFactorRisesFromTheNearestPoint) {
  auto isl = makeIsland(Vector4d(16, 0, 0, 0), 32);
  EXPECT_EQ(isl->getRenewFactor(4.0, 36.0, Vector4d(10, 0, 0, 0)), 1.0) << "no renew points";
  isl->addRenewPoint(entityAt(Vector4d(10, 0, 0, 0)));
  isl->addRenewPoint(entityAt(Vector4d(20, 0, 0, 0)));
  struct Case {
    Vector4d p;
    double factor;
  };
  // The limits 4 and 36 are squared distances, so the factor is 0 up to 2 units from a point and 1
  // from 6 units on. At x 14 the nearest point is x 10: e = 16 and (16 - 4) / 32 = 0.375. At x 17
  // it is x 20: e = 9 and 5 / 32 = 0.15625.
  const Case cases[] = {
      {Vector4d(10, 0, 0, 0), 0.0},     {Vector4d(12, 0, 0, 0), 0.0},      // within inner (e <= 4)
      {Vector4d(14, 0, 0, 0), 0.375},   {Vector4d(15, 0, 0, 0), 0.65625},  // (e - 4) / 32
      {Vector4d(16, 0, 0, 0), 0.375},   {Vector4d(17, 0, 0, 0), 0.15625},  // the nearer point wins
      {Vector4d(26, 0, 0, 0), 1.0},     {Vector4d(30, 0, 0, 0), 1.0},      // at and beyond outer
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(isl->getRenewFactor(4.0, 36.0, c.p), c.factor) << c.p;
}

TEST_F(IslandPointsTest, NearMeansWithinOneOrThree) {
  auto isl = makeIsland(Vector4d(16, 0, 0, 0), 32);
  isl->addRenewPoint(entityAt(Vector4d(10, 5, 0, 0)));
  struct Case {
    Vector4d p;
    bool near1;
    bool near3;
  };
  // Both limits include their edge: a distance of exactly 1 or 3 is near, 1.01 or 3.01 is not.
  const Case cases[] = {{Vector4d(11, 5, 0, 0), true, true},
                        {Vector4d(10, 5, 1.01, 0), false, true},
                        {Vector4d(10, 8, 0, 0), false, true},
                        {Vector4d(10, 8.01, 0, 0), false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isl->isNearRenewPoint1(c.p), c.near1) << c.p;
    EXPECT_EQ(isl->isNearRenewPoint3(c.p), c.near3) << c.p;
  }
}

}  // namespace
