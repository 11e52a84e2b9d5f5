/*
 * Computes how solid an island is at one point, with a separate formula for each shape.
 * islandShapeFor picks the shape, and islandShapeDensity packs the point into a Sample and passes
 * it to the matching function. Most of the shapes join a noisy surface near the middle's height to
 * an underside that narrows with depth, and use addRim to turn the outside into air. The order of
 * steps within a shape matters, since a later step often replaces the value of an earlier one.
 * Nothing is kept between calls.
 */
#include "game/world/IslandShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/world/SimplexNoise.h"

namespace grelk {

namespace {

// Holds a reference to the island's parameters, so a Sample must not outlive them; it is built and
// used within one islandShapeDensity call.
struct Sample {
  const IslandShapeParameters& island;
  Vector4d p;
  Vector4d d;   // p - middle
  double u;     // horizontal distance from the middle
  double oct, pers, sc;
};

Sample makeSample(const IslandShapeParameters& island, const Vector4d& p) {
  const Vector4d d(p.x - island.middle.x, p.y - island.middle.y, p.z - island.middle.z, 0.0);
  return Sample{island, p, d, std::sqrt(d.x * d.x + d.z * d.z), island.octaves, island.persistence, island.scale};
}

double n2(double o, double q, double f, double a, double b) { return simplexNoise2d(o, q, f, a, b); }
double n3(const Sample& s, double o, double f) { return simplexNoise3d(o, s.pers, f, s.p.x, s.p.y, s.p.z); }

// The two-layer surface of the numbered islands, sloping with d.y * k.
double top(const Sample& s, double k) {
  return n2(s.oct, s.pers + 20.0, s.sc / 2.0, s.p.x, s.p.z) + n2(s.oct, s.pers, s.sc, s.p.x, s.p.z) + s.d.y * k;
}

// Beyond the radius the island fades into air quadratically.
double addRim(const Sample& s, double value, double radius) {
  if (s.u > radius) value += (radius - s.u) * (radius - s.u);
  return value;
}

// Integer part toward zero, kept far from the integer limits.
std::int64_t truncate(double v) {
  if (!(v == v)) return 0;
  constexpr double kLimit = 4.0e18;
  return static_cast<std::int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// Surface noise applies down to 2 below the middle, a solid layer follows to 3 below, and under
// that the cone takes over. Its radius shrinks by coneFactor per unit of depth: with 0.2 it is
// halved at 5.5 below the middle and, noise aside, closes at 8 below.
double coneShape(const Sample& s, double radius, double coneFactor) {
  double value = s.d.y >= -2.0 ? top(s, 1.0 / 3.0) : -1.0;
  if (s.d.y < -3.0) value = s.u - (1.0 + coneFactor * (s.d.y + 3.0)) * radius + n3(s, s.oct, 3.0 * s.sc);
  return addRim(s, value, radius);
}

// For size 8 the radius is 3.2. The underside divides by the persistence, which therefore must not
// be 0; at persistence 10 it closes 3 below the middle.
double randomShape(const Sample& s) {
  const double radius = 0.4 * s.island.size;
  double value = s.d.y > -2.0 ? n2(s.oct, s.pers, s.sc, s.p.x, s.p.z) + s.d.y / 3.0
                              : s.u - (1.0 + (s.d.y + 2.0) / (0.1 * s.pers)) * radius;
  // The floor of -0.5 limits how much the rim has to overcome: with radius 3.2, everything beyond
  // a distance of about 3.91 is air.
  value = std::max(value, -0.5);
  return addRim(s, value, radius);
}

double islandSix(const Sample& s) {
  const double radius = s.island.size / 2.2;
  double value = 1.0;
  if (s.d.y >= -5.0) {
    value = n2(2.0 * s.oct, s.pers, s.sc / 2.0, s.p.x, s.p.z) - 0.3;
    if (s.d.y > 5.0) value += s.d.y;
  } else {
    value = s.u - (1.0 + 0.02 * (s.d.y + 5.0)) * radius + n3(s, s.oct, 5.0 * s.sc);
  }
  value = addRim(s, value, radius);
  // The cave: a narrow shaft above a wide hall.
  const Vector4d t(s.d.x, s.d.y + 12.0, s.d.z, 0.0);
  // The box is shifted down by 12, so the shaft runs from 12 to 4 below the middle and the hall
  // from 20 to 12 below. Both are cut after the rim and the cone so that they override them.
  const Vector4d half = t.y > 0.0 ? Vector4d(4, 8, 4, 0) : Vector4d(10, 8, 10, 0);
  if (std::fabs(t.x) < half.x && std::fabs(t.y) < half.y && std::fabs(t.z) < half.z) value = 1.0;
  return value;
}

// Space is divided into cells of 8 units and the noise decides which cells hold a platform. Where
// x and z are positive, the noise is sampled at the cell's corner: x = 13 has remainder 5 and
// samples at 8. The quadrant, taken from the world position and not from the middle, sets the
// frequency.
double islandFive(const Sample& s) {
  const Vector4d& p = s.p;
  const std::int64_t ax = truncate(std::fabs(p.x)) % 8;
  const std::int64_t ay = truncate(std::fabs(p.y)) % 8;
  const std::int64_t az = truncate(std::fabs(p.z)) % 8;
  const double x = static_cast<double>(truncate(p.x) - ax);
  const double y = static_cast<double>(truncate(std::fabs(p.y)) - ay);
  double z = -static_cast<double>(truncate(p.z) + az);
  double frequency = 40.0 * s.sc;
  if (p.z > 0.0 && p.x > 0.0) {
    z = static_cast<double>(truncate(p.z) - az);
    frequency = 25.0 * s.sc;
  } else if (p.z > 0.0 && p.x < 0.0) {
    frequency = 15.0 * s.sc;
  } else if (p.z < 0.0 && p.x < 0.0) {
    frequency = 35.0 * s.sc;
  }
  const double n = simplexNoise3d(s.oct, s.pers, frequency, x, y, z);
  // Written as a negation so that a NaN from the noise also ends up as air.
  if (!(n + 0.5 < 0.0)) return 1.0;
  // Each platform fills remainders 2 to 7 in x and z and 3 to 4 in y. The rest of its cell gets
  // 0.1, just on the air side.
  const bool inPlatform = ax >= 2 && ax <= 7 && ay >= 3 && ay <= 4 && az >= 2 && az <= 7;
  double value = inPlatform ? -1.0 : 0.1;
  if (std::fabs(s.d.x) > 24.0 || std::fabs(s.d.z) > 24.0 || std::fabs(s.d.y) > 96.0) value = 1.0;
  return value;
}

// Real column values are -1 or 1, so callers can tell this marker apart by comparing with -1000
// instead of testing for equality.
constexpr double kNoColumn = -1001.0;

double columnValue(double y) { return (-2.0 < y && y < 10.0) ? -1.0 : 1.0; }

// One column a quarter of the size off the middle in +x and +z, wider at
// its top.
double oneColumn(const Sample& s) {
  const double w = s.p.y > 9.0 ? 1.6 : 1.0;
  const double cx = s.island.middle.x + s.island.size / 4.0;
  const double cz = s.island.middle.z + s.island.size / 4.0;
  if (cx - w < s.p.x && s.p.x < cx + w && cz - w < s.p.z && s.p.z < cz + w) return columnValue(s.p.y);
  return kNoColumn;
}

double fourColumns(const Sample& s) {
  const double quarter = s.island.size / 4.0;
  const auto near = [](double v, double centre) { return std::fabs(v - centre) < 1.0; };
  const bool inX = near(s.p.x, s.island.middle.x - quarter) || near(s.p.x, s.island.middle.x + quarter);
  const bool inZ = near(s.p.z, s.island.middle.z - quarter) || near(s.p.z, s.island.middle.z + quarter);
  // Both axes must match, which gives the four combinations of plus and minus a quarter: 16 off
  // the middle for size 64.
  return inX && inZ ? columnValue(s.p.y) : kNoColumn;
}

double islandThree(const Sample& s) {
  const double radius = s.island.size / 2.2;
  double value = 1.0;
  if (s.d.y > -5.0) {
    const double h = oneColumn(s);
    if (h > -1000.0) {
      value = h + n3(s, s.oct, 5.0 * s.sc) + 0.1 * s.pers / s.p.y;
    } else {
      const double n = n3(s, s.oct, 4.0 * s.sc);
      value = n;
      // Only where the 3D noise is negative does the surface formula apply; elsewhere that noise
      // is the density itself, which leaves openings in the ground.
      if (n < 0.0) {
        value = n2(s.oct, s.pers, s.sc, 0.25 * s.p.x, 0.025 * s.p.z) * n2(s.oct, s.pers + 50.0, s.sc, s.p.x, s.p.z) +
                s.p.y / s.pers + n;
      }
      if (s.d.y > 5.0) value += s.d.y;
    }
  }
  if (s.d.y < -5.0) value = s.u - (1.0 + 0.04 * (s.d.y + 5.0)) * radius + n3(s, s.oct, 5.0 * s.sc);
  return addRim(s, value, radius);
}

double islandTwo(const Sample& s) {
  const double radius = s.island.size / 2.2;
  if (s.d.y < -50.0) return 1.0;
  double value = 1.0;
  if (s.d.y >= -5.0) {
    const double h = fourColumns(s);
    value = h < -1000.0 ? top(s, 1.0 / 3.0) : h;
  }
  value = addRim(s, value, radius);
  // The cone comes after the rim and only inside the radius. It replaces the surface and the
  // columns from 3 below the middle downward, while points outside keep their faded value.
  if (s.d.y < -3.0 && s.u < radius) {
    value = s.u - (1.0 + 0.05 * (s.d.y + 3.0)) * radius + n3(s, s.oct, 3.0 * s.sc);
  }
  return value;
}

double islandOne(const Sample& s) {
  const double radius = s.island.size / 2.2;
  if (s.d.y < -50.0 || s.u > 16.0) return 1.0;
  const double half = s.island.middle.y / 2.0;
  double value = 1.0;
  if (s.d.y > half) {
    // The peak narrows as it rises: 1 above the threshold it reaches out to 15, and 5 above only
    // to 3.
    value = (s.d.y - half) * s.u - 15.0;
  } else {
    value = -1.0;
    if (s.d.y < -5.0) value = s.u - (1.0 + (s.d.y + 5.0) / 30.0) * radius + n3(s, s.oct, 5.0 * s.sc);
  }
  // The start chamber under the surface.
  const Vector4d t(s.d.x, s.d.y + 2.0, s.d.z, 0.0);
  // Carved last so that the solid body cannot fill it again; it spans 4 below the middle up to the
  // middle's own height.
  if (std::fabs(t.x) < 5.0 && std::fabs(t.y) < 2.0 && std::fabs(t.z) < 5.0) value = 1.0;
  return value;
}

double islandFour(const Sample& s) {
  const double radius = s.island.size / 2.2;
  double value = s.d.y >= -2.0 ? n2(s.oct, s.pers + 50.0, s.sc, s.p.x, s.p.z) + 0.1 * s.d.y : -1.0;
  if (s.d.y < -3.0) value = s.u - (1.0 + (s.d.y + 3.0) / 30.0) * radius + n3(s, s.oct, 5.0 * s.sc);
  return addRim(s, value, radius);
}

}  // namespace

IslandShape islandShapeFor(std::int32_t number, bool random) {
  // The flag wins over the number, so a random island never takes a numbered shape.
  if (random) return IslandShape::Random;
  switch (number) {
    case 1: return IslandShape::One;
    case 2: return IslandShape::Two;
    case 3: return IslandShape::Three;
    case 4: return IslandShape::Four;
    case 5: return IslandShape::Five;
    case 6: return IslandShape::Six;
    case 7: return IslandShape::Seven;
    default: return IslandShape::Default;
  }
}

double islandShapeDensity(IslandShape shape, const IslandShapeParameters& island, const Vector4d& p) {
  const Sample s = makeSample(island, p);
  switch (shape) {
    case IslandShape::Random: return randomShape(s);
    case IslandShape::One: return islandOne(s);
    case IslandShape::Two: return islandTwo(s);
    case IslandShape::Three: return islandThree(s);
    case IslandShape::Four: return islandFour(s);
    case IslandShape::Five: return islandFive(s);
    case IslandShape::Six: return islandSix(s);
    case IslandShape::Seven: return coneShape(s, island.size / 3.0, 0.2);
    case IslandShape::Default: break;
  }
  return coneShape(s, island.size / 2.2, 0.05);
}

bool isUsableOctaveCount(double octaves) { return isSavedOctaveCountInRange(octaves) && octaves >= 1.0; }

// Zero is refused although the saved range admits it, because randomShape and islandThree divide
// by the persistence.
bool isUsablePersistence(double persistence) {
  return isSavedPersistenceInRange(persistence) && persistence != 0.0;
}

bool isUsableScale(double scale) { return isSavedScaleInRange(scale) && scale != 0.0; }

}  // namespace grelk
