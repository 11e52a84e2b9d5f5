// The renew points' grid answers exactly what a look at every point
// answers, at cell edges too; it keeps each position once, no position that
// is not finite, and no more than its island's most.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "framework/messages/catalogue/ExperienceMessages.h"
#include "game/world/RenewPoints.h"
#include "tests/world/IslandTestSupport.h"
#include "tests/world/LogCapture.h"

namespace {

using framework::Vector4d;
using grelk::RenewPoints;

// The answers as the rule gives them, over every point.
double blendOverAll(const std::vector<Vector4d>& points, double inner, double outer, const Vector4d& p) {
  // Works on squared distances, so a range of 4 and 9 means 2 and 3 units. With that range, a
  // point at squared distance 6.5 gives (6.5 - 4) / (9 - 4) = 0.5. No points, or none within
  // outer, leaves 1.
  double f = 1.0;
  for (const Vector4d& q : points) {
    const double e = q.distanceSquared(p);
    // Once a point within inner has set f to 0, the min below cannot raise it again, so the order
    // of the points does not matter.
    if (e <= inner) f = 0.0;
    if (inner < e && e <= outer) f = std::min(f, (e - inner) / (outer - inner));
  }
  return std::max(f, 0.0);
}

// The bound is a squared distance and counts as within; an empty list gives false.
bool anyWithinOverAll(const std::vector<Vector4d>& points, double squared, const Vector4d& p) {
  return std::any_of(points.begin(), points.end(), [&](const Vector4d& q) { return q.distanceSquared(p) <= squared; });
}

TEST(RenewPoints, TheGridAnswersAsEveryPointWould) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
  std::uniform_int_distribution<int> onEdge(-5, 5);
  // The most is well above the 300 adds below, so Full cannot turn a point away here.
  RenewPoints grid(1000);
  std::vector<Vector4d> points;
  for (int i = 0; i < 300; ++i) {
    // Half of them on the cells' edges (multiples of 4) and near them.
    const Vector4d p = i % 2 ? Vector4d(coordinate(random), coordinate(random), coordinate(random), 0)
                             : Vector4d(4.0 * onEdge(random), 4.0 * onEdge(random) - 1e-12, 4.0 * onEdge(random), 0);
    // Points on the cells' edges can be drawn twice. The plain list takes only what the grid kept,
    // or it would hold duplicates that inOrder lacks.
    if (grid.add(p) == RenewPoints::Added::Kept) points.push_back(p);
  }
  ASSERT_EQ(grid.inOrder(), points) << "kept in the order they came";
  // The mesher's three ranges, one wider than a cell, and the near tests.
  const double ranges[][2] = {{4.0, 9.0}, {4.0, 16.0}, {0.0, 1.0}, {4.0, 36.0}};
  for (int i = 0; i < 3000; ++i) {
    // Every third question sits 2 from an edge in x and 1 from an edge in z. An edge point there
    // has squared distance 4 + 1 = 5, which blends to 0.2 for the range 4 to 9.
    const Vector4d p =
        i % 3 ? Vector4d(coordinate(random), coordinate(random), coordinate(random), 0)
              : Vector4d(4.0 * onEdge(random) + 2.0, 4.0 * onEdge(random), 4.0 * onEdge(random) - 3.0, 0);
    for (const auto& range : ranges) {
      // Compared without tolerance: the grid may skip only points that cannot change the result.
      // For the range up to 36 the reach is 6 units, so a point two cells away can still count.
      ASSERT_EQ(grid.blendAt(range[0], range[1], p), blendOverAll(points, range[0], range[1], p))
          << p << " " << range[0] << " " << range[1];
    }
    for (double squared : {1.0, 9.0}) {
      ASSERT_EQ(grid.anyWithin(squared, p), anyWithinOverAll(points, squared, p)) << p << " " << squared;
    }
  }
  // The w of 5 differs from the stored 0: only x, y and z decide whether a position is kept.
  for (const Vector4d& q : points) EXPECT_TRUE(grid.contains(Vector4d(q.x, q.y, q.z, 5.0))) << q;
  // The match is exact, with no weld distance: a shift of 1e-9 is already another position.
  EXPECT_FALSE(grid.contains(Vector4d(points[0].x + 1e-9, points[0].y, points[0].z, 0)));
}

TEST(RenewPoints, KeepsEachFinitePositionOnceAndNoMoreThanItsMost) {
  RenewPoints points(2);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(points.add(Vector4d(1, 2, 3, 0)), RenewPoints::Added::Kept);
  EXPECT_EQ(points.add(Vector4d(1, 2, 3, 7)), RenewPoints::Added::AlreadyKept);
  EXPECT_EQ(points.add(Vector4d(nan, 2, 3, 0)), RenewPoints::Added::NotAPosition);
  EXPECT_EQ(points.add(Vector4d(1, -inf, 3, 0)), RenewPoints::Added::NotAPosition);
  // Divided by a cell width of 4 this is still about 1e299, far beyond any integer type, yet the
  // point must be kept and found again below.
  EXPECT_EQ(points.add(Vector4d(1e300, 2, -1e300, 0)), RenewPoints::Added::Kept);  // far, still one cell
  EXPECT_EQ(points.add(Vector4d(5, 5, 5, 0)), RenewPoints::Added::Full);
  EXPECT_EQ(points.size(), 2u);
  // Questions at no position, or far away, find nothing.
  EXPECT_EQ(points.blendAt(4.0, 9.0, Vector4d(nan, 0, 0, 0)), 1.0);
  EXPECT_FALSE(points.anyWithin(9.0, Vector4d(inf, 2, 3, 0)));
  EXPECT_TRUE(points.anyWithin(1.0, Vector4d(1e300, 2, -1e300, 0)));

  // Assigning drops the two earlier points. The duplicate and the NaN use up no room, so (1, 0, 0)
  // becomes the second point and (2, 0, 0) is one too many.
  points.assign({Vector4d(0, 0, 0, 0), Vector4d(0, 0, 0, 0), Vector4d(nan, 0, 0, 0), Vector4d(1, 0, 0, 0),
                 Vector4d(2, 0, 0, 0)});
  EXPECT_EQ(points.inOrder(), (std::vector<Vector4d>{Vector4d(0, 0, 0, 0), Vector4d(1, 0, 0, 0)}));
}

class IslandRenewLimit : public worldtest::IslandFixture {};

TEST_F(IslandRenewLimit, AFullIslandSaysSoAndGivesNoExperience) {
  std::vector<int> gained;
  // The player has to listen before the first point is added, since each kept point sends its
  // experience at once.
  links->player = std::make_shared<framework::Entity>(Vector4d(), processing);
  links->player->connect<framework::messages::AddExperienceMessage>(
      [&](const framework::messages::AddExperienceMessage& m) { gained.push_back(m.getValue()); });
  auto island = makeIsland(Vector4d(3.5, 0, 83.5, 0), 8, true);
  const std::size_t most = grelk::mostRenewPoints(8);
  for (std::size_t i = 0; i < most; ++i) {
    // Whole-number steps lay out 8 columns by 8 rows, 64 different positions, so none is refused
    // as a duplicate.
    island->addRenewPoint(std::make_shared<framework::Entity>(Vector4d(i % 8, 1, 80 + i / 8, 0), processing));
  }
  EXPECT_EQ(gained.size(), most);
  worldtest::LogCapture log;
  // x = 0.5 lies between the filled columns, so only the limit can refuse this point.
  island->addRenewPoint(std::make_shared<framework::Entity>(Vector4d(0.5, 1, 80, 0), processing));
  EXPECT_EQ(gained.size(), most);
  EXPECT_EQ(island->getRenewPoints().size(), most);
  EXPECT_TRUE(log.contains("keeps no more than 64 renew points"));
  // The nearest kept points are 0.5 away, which gives (0.25 - 0) / (1 - 0) = 0.25. Had the refused
  // point been stored, the factor would be 0.
  EXPECT_EQ(island->getRenewFactor(0.0, 1.0, Vector4d(0.5, 1, 80, 0)), 0.5 * 0.5);
}

}  // namespace
