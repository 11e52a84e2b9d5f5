// The collision table, the solid set and the silent set, checked pair by pair
// over every scene type from -5 to 260 against the rows as the game's design
// lists them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/physics/CollisionRules.h"

namespace {

// a -> the b values for which canCollide(a, b) holds. Row 29 is open (every
// value but 20) and is checked on its own.
const std::map<int, std::set<int>> kCollisionRows = {
    {1, {100, 101, 102, 103}},
    {2, {2, 3, 100, 101, 102, 103, 204}},
    {3, {2, 9, 101, 102, 103, 200}},
    {4, {3, 100, 101, 103}},
    {5, {3, 100, 101, 103}},
    {6, {203}},
    {7, {3, 4, 5, 9, 22, 23, 100, 101, 102, 103, 200}},
    {8, {3, 4, 5, 9, 22, 23, 100, 101, 102, 103, 200}},
    {9, {3, 100, 101, 102, 103, 200}},
    {10, {22, 23, 29, 100, 101, 102, 103}},
    {22, {1, 2, 3, 4, 5, 9, 18, 22, 100, 101, 102, 103, 105, 200, 201, 204}},
    {23, {1, 2, 3, 4, 5, 9, 23, 100, 101, 102, 103, 200, 202, 204, 205}},
    {101, {9, 100, 101, 204}},
    {102, {1, 2, 9, 100, 101, 102, 103, 200, 204}},
    {103, {1, 2, 9, 100, 101, 102, 103, 200, 204}},
    {104, {2, 22, 23, 101, 102, 105, 107, 204}},
    {107, {2, 22, 23, 101, 102, 105, 107, 204}},
    {200, {3, 9, 100, 101, 102, 103}},
};

const std::set<int> kSolid = {1,  4,  5,  7,  8,  9,  10, 11, 12, 14, 16, 17,  19,  20,
                              21, 24, 25, 26, 27, 28, 29, 30, 104, 105, 106, 107, 201};
const std::set<int> kSilent = {5, 11, 16, 17, 22, 103, 105, 202, 205};

constexpr int kLowest = -5;
constexpr int kHighest = 260;

bool expectedCanCollide(int a, int b) {
  if (a == 29) return b != 20;
  auto row = kCollisionRows.find(a);
  return row != kCollisionRows.end() && row->second.count(b) == 1;
}

TEST(CollisionTable, EveryPairMatchesTheRows) {
  for (int a = kLowest; a <= kHighest; ++a) {
    for (int b = kLowest; b <= kHighest; ++b) {
      ASSERT_EQ(grelk::canCollide(a, b), expectedCanCollide(a, b)) << "a=" << a << " b=" << b;
      ASSERT_EQ(grelk::canCollideEitherWay(a, b), expectedCanCollide(a, b) || expectedCanCollide(b, a))
          << "a=" << a << " b=" << b;
    }
  }
}

TEST(CollisionTable, DirectionMattersInTheseNamedPairs) {
  struct Case {
    int a, b;
    bool forward, backward;
  };
  const Case cases[] = {
      {1, 2, false, false},    // terrain and player never score damage
      {102, 1, true, true},    // a bomb and the terrain, listed both ways
      {4, 3, true, false},     // only row 4 lists the other
      {29, 20, false, false},  // the one value row 29 leaves out; no row 20
      {22, 101, true, false},
      {23, 204, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grelk::canCollide(c.a, c.b), c.forward) << c.a << "," << c.b;
    EXPECT_EQ(grelk::canCollide(c.b, c.a), c.backward) << c.b << "," << c.a;
    EXPECT_EQ(grelk::canCollideEitherWay(c.a, c.b), c.forward || c.backward);
  }
}

TEST(SceneTypeSets, SolidAndSilentKindsMatchTheirLists) {
  for (int t = kLowest; t <= kHighest; ++t) {
    EXPECT_EQ(grelk::isSolidSceneType(t), kSolid.count(t) == 1) << t;
    EXPECT_EQ(grelk::isSilentRaycastSceneType(t), kSilent.count(t) == 1) << t;
  }
}

}  // namespace
