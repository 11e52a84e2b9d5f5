#pragma once
// The density of a bridge at a point: four parallel rods of radius 1
// between the two ends, one across at the ends' height and three lowered
// by 0.8 beside it. Negative (solid) within 1 of a rod, at most 899
// elsewhere. Holds no state, so any thread may call it.
#include "framework/math/GrelkVector.h"

namespace grelk {

double bridgeSegmentDistance(const framework::Vector4d& start, const framework::Vector4d& end,
                             const framework::Vector4d& point);

}  // namespace grelk
