/*
 * Checks the vector, chunk index and quaternion types against small results that can be worked out
 * by hand. Much of it is about w, which each operation treats in its own way: scalar arithmetic
 * includes it, normalizing and dividing by a vector keep it, length and dot product ignore it, and
 * cross product and rotation set it to 0. Inputs therefore often carry a conspicuous w that would
 * spoil the result if it leaked in.
 */
#include "framework/math/GrelkVector.h"
#include "framework/math/GrelkQuaternion.h"

#include <gtest/gtest.h>
#include <irrlicht/vector3d.h>

#include <sstream>

using framework::ChunkIndex;
using framework::Vector4d;
using framework::math::GrelkQuaternion;

namespace {

// Allows for rounding in x, y and z, but w must match exactly.
void expectNear(const Vector4d& expected, const Vector4d& actual) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12);
  EXPECT_NEAR(expected.y, actual.y, 1e-12);
  EXPECT_NEAR(expected.z, actual.z, 1e-12);
  EXPECT_EQ(expected.w, actual.w);
}

TEST(GrelkVector, ArithmeticActsOnAllFourComponents) {
  const Vector4d a(1, 2, 3, 4), b(10, 20, 30, 40);
  EXPECT_EQ(Vector4d(11, 22, 33, 44), a + b);
  EXPECT_EQ(Vector4d(9, 18, 27, 36), b - a);
  EXPECT_EQ(Vector4d(2, 4, 6, 8), a * 2.0);
  EXPECT_EQ(Vector4d(2, 4, 6, 8), 2 * a);
  // Division by a number does scale w, here from 4 to 2, unlike the division by a vector below.
  EXPECT_EQ(Vector4d(0.5, 1, 1.5, 2), a / 2.0);
  EXPECT_EQ(Vector4d(-3, -6, -9, -12), a.multiplyByInt(-3));
  EXPECT_EQ(Vector4d(10, 40, 90, 160), a.multiplyComponentwise(b));
  // Division by a vector keeps w, so a position's w = 0 never becomes 0/0.
  EXPECT_EQ(Vector4d(10, 10, 10, 40), b / Vector4d(1, 2, 3, 0));
}

TEST(GrelkVector, LengthDotCrossUseOnlyXyz) {
  const Vector4d a(3, 4, 0, 100);
  EXPECT_DOUBLE_EQ(5.0, a.length());
  // 3*1 + 4*2 + 0*5 = 11; counting w would add 700.
  EXPECT_DOUBLE_EQ(11.0, a.dot(Vector4d(1, 2, 5, 7)));
  EXPECT_EQ(Vector4d(0, 0, 1, 0), Vector4d(1, 0, 0, 9).cross(Vector4d(0, 1, 0, 9)));
  EXPECT_EQ(Vector4d(-3, 6, -3, 0), Vector4d(1, 2, 3, 0).cross(Vector4d(4, 5, 6, 0)));
}

TEST(GrelkVector, NormalizeKeepsWAndLeavesZeroAlone) {
  expectNear(Vector4d(0.6, 0.8, 0, 7), Vector4d(3, 4, 0, 7).normalize());
  // A vector of length 0 comes back unchanged instead of being divided by zero.
  EXPECT_EQ(Vector4d(0, 0, 0, 5), Vector4d(0, 0, 0, 5).normalize());
}

TEST(GrelkVector, RotateByEulerDegreesTurnsZThenYThenX) {
  // The tiny 6.1e-17 is what the cosine of 90 degrees comes to in doubles. The last case turns by
  // nothing: the 42 in the angles has no effect, and the vector's w of 9 still becomes 0.
  struct Case { Vector4d angles, v, expected; };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1, 0}, {1, 0, 6.123233995736766e-17, 0}},
      {{-90, 0, 0}, {0, 0, 1, 0}, {0, 1, 6.123233995736766e-17, 0}},
      {{0, 0, 90}, {1, 0, 0, 0}, {6.123233995736766e-17, 1, 0, 0}},
      {{0, 0, 0, 42}, {1, 2, 3, 9}, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) expectNear(c.expected, c.angles.rotateByEulerDegrees(c.v));
  // Order matters: 90 about x then 90 about z (R = Rz Ry Rx) takes y to z.
  expectNear(Vector4d(0, 0, 1, 0), Vector4d(90, 0, 90, 0).rotateByEulerDegrees(Vector4d(0, 1, 0, 0)));
  // The closed form for the facing (0, 0, 1).
  const double a = 0.3, b = -1.1, c = 2.0, k = 180.0 / 3.141592653589793;
  // Here a, b and c are radians and k turns them into degrees. Turning (0, 0, 1) about x gives (0,
  // -sin a, cos a); the turns about y and then z lead to the three terms.
  expectNear(Vector4d(std::cos(c) * std::sin(b) * std::cos(a) + std::sin(c) * std::sin(a),
                      std::sin(c) * std::sin(b) * std::cos(a) - std::cos(c) * std::sin(a),
                      std::cos(b) * std::cos(a), 0),
             Vector4d(a * k, b * k, c * k, 0).rotateByEulerDegrees(Vector4d(0, 0, 1, 0)));
}

TEST(GrelkVector, FromVector3WidensEngineVectors) {
  // These values are exact in a float, so widening them to double can be compared without a
  // tolerance.
  const irr::core::vector3df v(1.5f, -2.0f, 0.25f);
  EXPECT_EQ(Vector4d(1.5, -2.0, 0.25, 0.0), Vector4d::fromVector3(v));
}

TEST(GrelkVector, ChunkIndexIsFourInt32AndConverts) {
  const ChunkIndex index(-1, 2, 3);
  EXPECT_EQ(0, index.w);
  EXPECT_EQ(Vector4d(-8, 16, 24, 0), Vector4d(index) * 8.0);
  // y counts before z in the order, although the z of the left index is larger.
  EXPECT_TRUE(ChunkIndex(0, 0, 1) < ChunkIndex(0, 1, 0));
}

TEST(GrelkVector, StreamsAsBracketedXyz) {
  std::ostringstream out;
  out << Vector4d(1.5, -2, 0.1234567, 9);
  // The stream's default of six significant digits rounds 0.1234567 to 0.123457, and w is left
  // out.
  EXPECT_EQ("[1.5,-2,0.123457]", out.str());
}

TEST(GrelkQuaternion, DefaultsToIdentityAndComposes) {
  EXPECT_EQ(GrelkQuaternion(0, 0, 0, 1), GrelkQuaternion());
  // The axis has length 2 on purpose: q times its conjugate has w = 1 below only if the axis was
  // brought to unit length.
  const GrelkQuaternion q = GrelkQuaternion::fromAxisAngle(0, 0, 2, 3.141592653589793 / 2);
  const GrelkQuaternion twice = (q * q).normalize();
  EXPECT_NEAR(0.0, twice.x, 1e-12);
  // Two quarter turns make a half turn about z. The sign is ignored because a quaternion and its
  // negative are the same rotation.
  EXPECT_NEAR(1.0, std::abs(twice.z), 1e-12);
  EXPECT_NEAR(0.0, twice.w, 1e-12);
  const GrelkQuaternion back = q * q.conjugate();
  EXPECT_NEAR(0.0, back.x, 1e-12);
  EXPECT_NEAR(0.0, back.z, 1e-12);
  EXPECT_NEAR(1.0, back.w, 1e-12);
  // Unlike the zero vector, a zero quaternion normalizes to the identity.
  EXPECT_EQ(GrelkQuaternion(), GrelkQuaternion(0, 0, 0, 0).normalize());
}

}  // namespace
