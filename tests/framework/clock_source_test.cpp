// The program clock's replaceable source: a test stands the clock still,
// sets it, and leaves the clock it found behind.
#include <gtest/gtest.h>

#include <thread>

#include "framework/Clock.h"
#include "tests/support/ManualClock.h"

namespace {

TEST(ClockSource, AManualClockStandsStillUntilItIsSet) {
  testsupport::ManualClock clock;
  const double before = framework::getElapsedSeconds();
  // Real time passes; the program clock does not follow it.
  std::this_thread::yield();
  EXPECT_EQ(framework::getElapsedSeconds(), before);
  clock.set(5000.25);
  EXPECT_NEAR(framework::getElapsedSeconds(), 5000.25, 1e-9);
  clock.advanceMilliseconds(201);
  EXPECT_NEAR(framework::getElapsedSeconds(), 5000.451, 1e-9);
  EXPECT_NEAR(framework::getElapsedKiloseconds(), 5.000451, 1e-12);
}

TEST(ClockSource, SettingTheGameTimeWorksOnTheReplacedSource) {
  testsupport::ManualClock clock;
  framework::setElapsedTime(2.0);  // kiloseconds
  EXPECT_NEAR(framework::getElapsedSeconds(), 2000.0, 1e-9);
  clock.advance(1.5);
  EXPECT_NEAR(framework::getElapsedSeconds(), 2001.5, 1e-9);
  framework::resetClock();
  EXPECT_EQ(framework::getElapsedSeconds(), 0.0);
}

TEST(ClockSource, TheSourceFoundIsPutBackAndTheMonotonicClockRunsAgain) {
  EXPECT_EQ(framework::setClockSource(nullptr), nullptr) << "no source left behind by an earlier test";
  {
    testsupport::ManualClock clock;
    clock.set(-100.0);
    EXPECT_NEAR(framework::getElapsedSeconds(), -100.0, 1e-9);
  }
  EXPECT_EQ(framework::setClockSource(nullptr), nullptr);
  // The monotonic clock again: it moves on by itself (wait for the change,
  // however long the machine takes).
  const double first = framework::readClockSource();
  while (framework::readClockSource() == first) std::this_thread::yield();
  EXPECT_GT(framework::readClockSource(), first);
}

}  // namespace
