/*
 * Checks where the extra sprites of a blast appear, how they move and how long they last. The
 * cluster functions take the blast's place, the player's place, a step length and the blast's
 * duration, and return the sprites in a fixed order that the expected rows follow by index. Steps
 * are laid out along the direction to the player and sideways from it, so one test puts the player
 * on the blast to remove them and another puts him on an axis to make them easy to read.
 */
#include <gtest/gtest.h>

#include "game/weapons/explosions/SecondarySprites.h"

namespace {

using framework::Vector4d;

// Compares x, y and z only; the fourth component is left out. A not-a-number result fails as well,
// since its difference is never within the tolerance.
void expectNear(const Vector4d& expected, const Vector4d& actual, const char* what, std::size_t i) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12) << what << " " << i;
  EXPECT_NEAR(expected.y, actual.y, 1e-12) << what << " " << i;
  EXPECT_NEAR(expected.z, actual.z, 1e-12) << what << " " << i;
}

TEST(SecondarySprites, WithThePlayerAtTheBlastOnlyTheFixedOffsetsRemain) {
  const Vector4d x(5.0, 6.0, 7.0, 0.0);
  // Blast and player coincide, so the direction between them has no length and must count as zero
  // instead of being divided by it.
  const auto small = grelk::spriteCluster(x, x, 0.15, 800.0);
  ASSERT_EQ(4u, small.size());
  const Vector4d offsets[] = {{0, 0.1, 0, 0}, {0, 0.2, 0, 0}, {0, 0.1, 0, 0}, {0, 0.1, 0, 0}};
  // Half and three quarters of the 800 ms passed in, by turns.
  const double durations[] = {400.0, 600.0, 400.0, 600.0};
  for (std::size_t i = 0; i < small.size(); ++i) {
    expectNear(x + offsets[i], small[i].position, "small", i);
    expectNear(Vector4d(0, 1, 0, 0), small[i].velocity, "small velocity", i);
    EXPECT_DOUBLE_EQ(durations[i], small[i].durationMs) << i;
  }
  const auto large = grelk::largeSpriteCluster(x, x, 0.15, 800.0);
  ASSERT_EQ(10u, large.size());
  for (std::size_t i = 0; i < large.size(); ++i) expectNear(x, large[i].position, "large", i);
}

TEST(SecondarySprites, StepsFaceThePlayerAndSpreadSideways) {
  // The player along +z: T = (0, 0, q), S = T x up = (-q, 0, 0), N = (q, 0, 0).
  const Vector4d x(0.0, 0.0, 0.0, 0.0);
  const Vector4d player(0.0, 0.0, 10.0, 0.0);
  // The step length alone sets the spacing: T is 0.5 long although the player is 10 away.
  const double q = 0.5;
  const auto large = grelk::largeSpriteCluster(x, player, q, 800.0);
  ASSERT_EQ(10u, large.size());
  struct Row {
    Vector4d position, velocity;
    double duration;
  };
  // The blast is at the origin, so positions are bare offsets. The first row is T with velocity up
  // + T; the third is N + 2T = (0.5, 0, 1.0), lasting 0.75 * 800 = 600 ms.
  const Row rows[] = {
      {{0, 0, 0.5, 0}, {0, 1, 0.5, 0}, 1200.0},   {{0, 0, 2.0, 0}, {1, 1, 0.5, 0}, 800.0},
      {{0.5, 0, 1.0, 0}, {0.5, 1, 0, 0}, 600.0},   {{1.5, 0, 0, 0}, {0.5, 0, 0, 0}, 800.0},
      {{-0.5, 0, -1.0, 0}, {0.5, 1, 0, 0}, 1000.0}, {{0, 0, -0.5, 0}, {0, 1, -0.5, 0}, 600.0},
      {{0, 0, -2.0, 0}, {0, 1, -0.5, 0}, 800.0},   {{-0.5, 0, 1.0, 0}, {-0.5, 1, 0, 0}, 1200.0},
      {{-1.5, 0, 0, 0}, {-0.5, 0, 0, 0}, 1000.0},  {{0.5, 0, -0.5, 0}, {-0.5, 1, 0, 0}, 600.0},
  };
  for (std::size_t i = 0; i < large.size(); ++i) {
    expectNear(rows[i].position, large[i].position, "position", i);
    expectNear(rows[i].velocity, large[i].velocity, "velocity", i);
    EXPECT_DOUBLE_EQ(rows[i].duration, large[i].durationMs) << i;
  }
}

TEST(SecondarySprites, TheSmokeOfABlastIsFourPlusThreeSpritesDriftingUp) {
  const Vector4d x(1.0, 2.0, 3.0, 0.0);
  const auto smoke = grelk::blastSmoke(x, x, 800.0);
  ASSERT_EQ(7u, smoke.size());
  // The first four last 1 and 1.5 times the 800 ms by turns, the last three 2, 1.5 and 1.75 times.
  const double durations[] = {800.0, 1200.0, 800.0, 1200.0, 1600.0, 1200.0, 1400.0};
  for (std::size_t i = 0; i < smoke.size(); ++i) {
    EXPECT_DOUBLE_EQ(durations[i], smoke[i].durationMs) << i;
    expectNear(Vector4d(0, 1, 0, 0), smoke[i].velocity, "velocity", i);
  }
  // Entries 4 to 6 are the three extra sprites, which keep fixed offsets even with the player on
  // the blast.
  expectNear(x + Vector4d(0, 0.4, 0, 0), smoke[4].position, "above", 4);
  expectNear(x + Vector4d(0.3, 0.5, 0, 0), smoke[5].position, "above", 5);
  expectNear(x + Vector4d(0, 0.4, 0.3, 0), smoke[6].position, "above", 6);
}

}  // namespace
