// The drive's handlers run on their senders' threads while its frame runs
// on "ProcessingWorker": energy from food that arrives during frames is
// never lost, and inputs and reports from other threads leave the drive in
// a state the last of them set.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/player/DriveFixture.h"
#include "tests/support/WaitFor.h"

namespace drive_threads_test {

using namespace player_test;

class DriveThreads : public DriveFixture {};

TEST_F(DriveThreads, FoodEatenDuringFramesIsAllInTheTank) {
  makeDriver();
  // With no strength yet nothing regains, so every frame writes the fuel
  // back unchanged: an unguarded frame would drop food that came in
  // between its read and its write.
  constexpr int kMeals = 2000;
  constexpr double kMeal = 0.015;
  std::atomic<bool> eaten{false};
  std::atomic<int> frames{0};
  std::thread eater([&] {
    // Meals begin once frames run, so that the two meet.
    testsupport::waitFor([&] { return frames.load() > 0; });
    for (int i = 0; i < kMeals; ++i) addFuel(kMeal);
    eaten.store(true);
  });
  while (!eaten.load() || frames.load() < 10) {
    frameAt(0.001 * frames.fetch_add(1));
  }
  eater.join();
  double expected = 100.0;
  for (int i = 0; i < kMeals; ++i) expected += kMeal;
  EXPECT_EQ(drive->getCurrentFuel(), expected);
}

TEST_F(DriveThreads, InputsAndReportsFromOtherThreadsDuringFramesEndInTheLastValues) {
  makeDriver();
  strength(1.0, 2.0);
  std::atomic<bool> done{false};
  std::thread keys([&] {
    for (int i = 0; i < 500; ++i) {
      input<fm::MoveForwardMessage>(i % 2);
      input<fm::MoveSpeedFactorMessage>(i % 2 ? 0.25 : 1.0);
    }
    input<fm::MoveForwardMessage>(1.0);
    input<fm::MoveSpeedFactorMessage>(0.25);
  });
  std::thread body([&] {
    for (int i = 0; i < 500; ++i) {
      stand(i % 2 == 0);
      velocity(Vector4d(i, 0, 0));
      maxSpeed(i);
    }
    stand(true);
    velocity(Vector4d(0, 0, 1.5));
    maxSpeed(13.0);
  });
  std::thread food([&] {
    for (int i = 0; i < 500; ++i) addFuel(0.001);
    done.store(true);
  });
  int frames = 0;
  while (!done.load()) frameAt(0.001 * ++frames);
  keys.join();
  body.join();
  food.join();

  EXPECT_TRUE(drive->isStanding());
  EXPECT_EQ(drive->getMaxSpeed(), 13.0);
  log.clear();
  frameAt(0.001 * ++frames + 0.01);
  const auto moves = log.of<fm::WalkMoveMessage>("owner");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].getInput().forward, 1.0);
  EXPECT_EQ(moves[0].getSpeed(), 0.75);
  EXPECT_NEAR(moves[0].getTargetSpeed(), 1.5 + (0.75 - 1.5) / 3.0, 1e-9);
}

}  // namespace drive_threads_test
