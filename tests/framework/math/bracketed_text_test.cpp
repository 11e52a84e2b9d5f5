// The bracketed tails of the log lines: positions as the standard stream
// writes a double by default (w left out), chunk indices and numbers.
#include <gtest/gtest.h>

#include "framework/math/BracketedText.h"

namespace {

using framework::Vector4d;

TEST(BracketedText, PositionsChunkIndicesAndNumbersInBrackets) {
  EXPECT_EQ(grelk::vectorToString(Vector4d(1.5, -3.0, 0.25, 7.0)), "[1.5,-3,0.25]");
  EXPECT_EQ(grelk::vectorToString(Vector4d(1234567.0, 16.0, -3.2, 0.0)), "[1.23457e+06,16,-3.2]");
  EXPECT_EQ(grelk::intVectorToString(4, -1, 0), "[4,-1,0]");
  EXPECT_EQ(grelk::intToString(7), "[7]");
  EXPECT_EQ(grelk::intToString(-12), "[-12]");
}

}  // namespace
