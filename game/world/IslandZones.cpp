/*
 * Tells whether a chunk lies outside the zones of the numbered islands, from its z distance, an
 * end column and a list of gaps along x.
 */
#include <cstdint>
#include <cstdlib>

#include "game/world/GridChunkMarchingCubes.h"

namespace grelk {

namespace {

// Open intervals of chunk columns between the numbered islands.
constexpr std::int64_t kGaps[][2] = {{-1000, -2}, {14, 18},   {24, 28},   {34, 38},   {44, 52},
                                     {60, 68},    {76, 84},   {92, 100},  {108, 120}, {132, 144},
                                     {156, 168},  {180, 192}, {204, 216}, {228, 244}};

}  // namespace

bool isOutsideIslandZone(const ChunkIndex& index) {
  const std::int64_t x = index.x;
  const std::int64_t z = index.z;
  if (std::llabs(z) > 4 || x > 260) return true;
  for (const auto& gap : kGaps) {
    // Both ends are exclusive: columns 15 to 17 are outside, 14 and 18 are not.
    if (gap[0] < x && x < gap[1]) return true;
  }
  return false;
}

}  // namespace grelk
