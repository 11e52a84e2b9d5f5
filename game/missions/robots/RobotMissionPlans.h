#pragma once
// Where the robot missions put things, as plain functions of the island's
// middle, size and stored spawn positions.
#include <array>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace grelk {

// Robot1Mission's four planned points, one over each quarter of the island
// (quarters 1 to 4: +x+z, -x+z, -x-z, +x-z), at the world height 10.5.
std::array<framework::Vector4d, 4> robot1PlannedPoints(const framework::Vector4d& middle,
                                                       const framework::Vector4d& sizeVector);

// The stored spawn position nearest the planned point that lies in the
// planned point's quarter of the island (the same side of the middle in x
// and in z); the zero vector when there is none. A fixed world height can
// miss the island altogether; the island's own spawn positions lie on its
// surface.
framework::Vector4d nearestSpawnPositionInQuarter(const std::vector<framework::Vector4d>& spawnPositions,
                                                  const framework::Vector4d& middle,
                                                  const framework::Vector4d& planned);

// Enemy2Mission's slot on island 6 for the count placed so far: the offset
// from the island's middle (robots 4, stations 6 to the side of the
// middle's z axis, in three rows 4 apart along x); false for a count of 6
// or more.
bool enemy2SlotOffset(int count, bool forGathers, framework::Vector4d& offset);

}  // namespace grelk
