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
  //
  // The program's start time goes to 0 while the object lives, so the
  // program clock shows exactly the seconds a test sets: measured from a
  // start of, say, 3,600.37 s, 1,011.0 and 1,000.0 differ by a hair less
  // than 11, and a rule on whole seconds would see 10.
  ManualClock() {
    EXPECT_FALSE(inUse().exchange(true)) << "two manual clocks at once";
    const double shown = framework::getElapsedSeconds();
    reading().store(0.0);
    m_Previous = framework::setClockSource(&ManualClock::read);
    framework::resetClock();
    reading().store(shown);
  }
  ~ManualClock() {
    const double shown = framework::getElapsedSeconds();
    framework::setClockSource(m_Previous);
    framework::setElapsedTime(shown / 1000.0);  // the program clock goes on from there
    inUse().store(false);
  }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  // The program clock (framework::getElapsedSeconds) shows the seconds now.
  void set(double seconds) {
    const double start = reading().load() - framework::getElapsedSeconds();  // 0 unless the game set its time
    reading().store(start + seconds);
  }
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
