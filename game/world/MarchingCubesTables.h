#pragma once
// The two constant tables of marching cubes over the corner and edge
// numbering of MarchingCubes.h (the classic published tables).
#include <cstdint>

namespace grelk {

// Per cube index (bit n set when corner n is inside): bit e set when the two
// corners of edge e lie on different sides.
extern const std::int32_t kEdgeTable[256];

// Per cube index: edge numbers in groups of three, one group per triangle
// (at most five), then -1 to the end of the row.
extern const std::int32_t kTriangleTable[256][16];

// Corner offsets (i, j, k) and the two corners of each edge, in the order
// the tables use.
extern const int kCornerOffsets[8][3];
extern const int kEdgeCorners[12][2];

}  // namespace grelk
