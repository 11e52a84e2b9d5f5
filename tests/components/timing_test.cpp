// The interval tests every timed rule of the components shares: whole
// milliseconds (or seconds), truncated, compared strictly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "framework/components/Timing.h"

namespace {

using framework::component::moreThanMilliseconds;
using framework::component::wholeMillisecondsBetween;
using framework::component::wholeSecondsBetween;

struct MillisecondCase {
  double since;
  double now;
  std::int32_t whole;
};

// The parameterised tests register as Readings/WholeMilliseconds, so the plain TEST below can use
// the same suite name with a different fixture class.
class WholeMilliseconds : public ::testing::TestWithParam<MillisecondCase> {};

TEST_P(WholeMilliseconds, TruncateTowardZero) {
  const MillisecondCase& c = GetParam();
  EXPECT_EQ(wholeMillisecondsBetween(c.since, c.now), c.whole);
}

// Truncation goes toward zero on both sides: 100.4 ms counts as 100, and -0.5 ms counts as 0 where
// rounding down would give -1. A clock that runs backwards yields a negative count, such as -500,
// not an error.
INSTANTIATE_TEST_SUITE_P(
    Readings, WholeMilliseconds,
    ::testing::Values(MillisecondCase{1000.0, 1000.0, 0}, MillisecondCase{1000.0, 1000.0009, 0},
                      MillisecondCase{1000.0, 1000.2, 200}, MillisecondCase{1000.0, 1000.201, 201},
                      MillisecondCase{1000.0, 1000.1004, 100}, MillisecondCase{1000.0, 1000.102, 102},
                      // Decimal readings that fall a hair short in binary still count whole.
                      MillisecondCase{1000.1, 1000.301, 201}, MillisecondCase{0.7, 0.9, 200},
                      MillisecondCase{1000.0, 999.9995, 0}, MillisecondCase{1000.0, 999.5, -500},
                      MillisecondCase{1000.0, 1005.0009, 5000}, MillisecondCase{1000.0, 1005.001, 5001}));

// 1e12 seconds are 1e15 milliseconds, far beyond the 32-bit limit of 2147483647, and converting
// such a double straight to an integer is undefined behaviour in C++. The result therefore sticks
// at the nearest limit, and a NaN reading counts as no time passed.
TEST(WholeMilliseconds, FarApartReadingsSaturateInsteadOfOverflowing) {
  EXPECT_EQ(wholeMillisecondsBetween(0.0, 1e12), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(wholeMillisecondsBetween(1e12, 0.0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(wholeMillisecondsBetween(0.0, std::numeric_limits<double>::infinity()),
            std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(wholeMillisecondsBetween(0.0, std::nan("")), 0);
  EXPECT_EQ(wholeSecondsBetween(0.0, 1e12), std::numeric_limits<std::int32_t>::max());
}

// A rule asking for more than 10 whole seconds is first met at 11.0, because 10.999 still counts
// as 10. The last pair has no exact binary form and must still give a full 11.
TEST(WholeSeconds, AnAgeOfTenIsPassedAtElevenSeconds) {
  EXPECT_EQ(wholeSecondsBetween(1000.0, 1010.0), 10);
  EXPECT_EQ(wholeSecondsBetween(1000.0, 1010.999), 10);
  EXPECT_EQ(wholeSecondsBetween(1000.0, 1011.0), 11);
  EXPECT_EQ(wholeSecondsBetween(1000.3, 1011.3), 11);
}

// The arguments are the earlier reading, the later one and the limit. Truncation comes before the
// comparison, so 200.9 ms against 200 is still 200 > 200 and fails; the wait really ends at 201
// ms.
TEST(MoreThanMilliseconds, IsStrict) {
  EXPECT_FALSE(moreThanMilliseconds(1000.0, 1000.2, 200));
  EXPECT_FALSE(moreThanMilliseconds(1000.0, 1000.2009, 200));
  EXPECT_TRUE(moreThanMilliseconds(1000.0, 1000.201, 200));
  // A negative limit passes at once; a limit of 0 from the first whole millisecond.
  EXPECT_TRUE(moreThanMilliseconds(1000.0, 1000.0, -1));
  EXPECT_FALSE(moreThanMilliseconds(1000.0, 1000.0005, 0));
  EXPECT_TRUE(moreThanMilliseconds(1000.0, 1000.001, 0));
}

}  // namespace
