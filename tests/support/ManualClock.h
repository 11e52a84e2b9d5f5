#pragma once
// Stands the program clock still for as long as it lives: the time moves
// only when the test sets it, so a rule with a time in it is tested by
// setting the clock, never by sleeping. The clock the test found is put back
// when the object goes. One at a time: the program has one clock.
#include <gtest/gtest.h>

#include <atomic>

#include "framework/Clock.h"

namespace testsupport {

class ManualClock {
 public:
  // The clock stands at the time it showed when the object was made.
  ManualClock() {
    EXPECT_FALSE(inUse().exchange(true)) << "two manual clocks at once";
    reading().store(framework::readClockSource());
    m_Previous = framework::setClockSource(&ManualClock::read);
  }
  ~ManualClock() {
    framework::setClockSource(m_Previous);
    inUse().store(false);
  }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  // The program clock (framework::getElapsedSeconds) shows the seconds now.
  void set(double seconds) { reading().store(reading().load() + seconds - framework::getElapsedSeconds()); }
  void advance(double seconds) { reading().store(reading().load() + seconds); }
  void advanceMilliseconds(double milliseconds) { advance(milliseconds / 1000.0); }
  double now() const { return framework::getElapsedSeconds(); }

 private:
  static double read() { return reading().load(); }
  static std::atomic<double>& reading() {
    static std::atomic<double> value{0.0};
    return value;
  }
  static std::atomic<bool>& inUse() {
    static std::atomic<bool> used{false};
    return used;
  }

  framework::ClockSource m_Previous = nullptr;
};

}  // namespace testsupport
