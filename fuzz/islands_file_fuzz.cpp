// "islands.dat": the islands the manager would make of any data map. A list
// it refuses says why; every record it takes has a size the game makes and
// no more renew points than that size allows, and is written again by the
// islands' writer and read back the same bit for bit. The shape parameters
// it takes lie in the saved-world ranges, the fractal sums of every shape
// over them are numbers wherever a world reaches, and every shape answers
// without undefined behaviour (the sanitizer watches the noise's integer
// arithmetic, which a huge scale used to overflow).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/world/IslandRecord.h"
#include "game/world/IslandShapes.h"
#include "game/world/SimplexNoise.h"

namespace {

using framework::Vector4d;
using grelk::IslandRecord;
using grelk::IslandShape;

constexpr IslandShape kShapes[] = {IslandShape::Default, IslandShape::Random, IslandShape::One,
                                   IslandShape::Two,     IslandShape::Three,  IslandShape::Four,
                                   IslandShape::Five,    IslandShape::Six,    IslandShape::Seven};
// Offsets from the middle into every part of the shapes (top, chamber,
// columns, rim, cave, underside), and a chunk at the far end of the range.
constexpr double kOffsets[][3] = {{0.5, 0.5, 0.5},   {-3.5, -2.5, 1.5}, {8.5, 6.5, 8.5},   {20.5, -20.5, -7.5},
                                  {0.5, -12.5, 0.5}, {60.5, 3.5, 60.5}, {-4.5, -60.5, 2.5}, {1.7e10, 0.5, -1.7e10}};

bool sameLists(const std::vector<Vector4d>& a, const std::vector<Vector4d>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!fuzz::sameBits(a[i], b[i])) return false;
  }
  return true;
}

bool sameRecord(const IslandRecord& a, const IslandRecord& b) {
  return fuzz::sameBits(a.middle, b.middle) && a.number == b.number && a.size == b.size && a.random == b.random &&
         sameLists(a.spawnPositions, b.spawnPositions) && sameLists(a.renewPoints, b.renewPoints) &&
         fuzz::sameBits(a.octaves, b.octaves) && fuzz::sameBits(a.persistence, b.persistence) &&
         fuzz::sameBits(a.scale, b.scale);
}

// The shapes as an island of this record draws them: the record's
// parameters where it has them, drawn ones (kept from an earlier island)
// where not.
void shapeEverywhere(const IslandRecord& record) {
  grelk::IslandShapeParameters island;
  island.middle = record.middle;
  island.size = static_cast<double>(record.size);
  if (record.octaves != 0.0) island.octaves = record.octaves;
  if (record.persistence != 0.0) island.persistence = record.persistence;
  if (record.scale != 0.0) island.scale = record.scale;
  FUZZ_CHECK(grelk::isUsableOctaveCount(island.octaves) && grelk::isUsablePersistence(island.persistence) &&
                 grelk::isUsableScale(island.scale),
             "an island took a shape parameter out of range");
  for (const auto& offset : kOffsets) {
    const Vector4d p(record.middle.x + offset[0], record.middle.y + offset[1], record.middle.z + offset[2], 1.0);
    // The widest sums a shape runs: twice the octaves, 40 times the scale.
    FUZZ_CHECK(std::isfinite(grelk::simplexNoise2d(2.0 * island.octaves, island.persistence + 50.0,
                                                   40.0 * island.scale, p.x, p.z)),
               "a shape's height sum is no number");
    FUZZ_CHECK(std::isfinite(grelk::simplexNoise3d(island.octaves, island.persistence, 40.0 * island.scale, p.x, p.y,
                                                   p.z)),
               "a shape's density sum is no number");
    for (IslandShape shape : kShapes) grelk::islandShapeDensity(shape, island, p);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  framework::data::DataMap map;
  if (!map.decode(fuzz::packetOf(data, size))) return 0;  // set aside whole by the manager
  std::vector<IslandRecord> records;
  std::string reason;
  if (!grelk::readIslandRecords(map, records, reason)) {
    FUZZ_CHECK(!reason.empty() && records.empty(), "a refused islands file gives no reason or keeps islands");
    return 0;
  }

  for (const IslandRecord& record : records) {
    FUZZ_CHECK(grelk::isIslandSize(record.size, record.random), "an island took a size the game does not make");
    FUZZ_CHECK(record.renewPoints.size() <= grelk::mostRenewPoints(record.size),
               "an island took more renew points than it has ground for");
  }

  // A few islands reach every shape; the rest only cost time.
  for (std::size_t i = 0; i < records.size() && i < 3; ++i) shapeEverywhere(records[i]);

  framework::data::DataMap out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    grelk::writeIslandRecord(out, grelk::islandRecordPrefix(static_cast<std::uint32_t>(i)), records[i]);
  }
  out.set(grelk::kNumIslandsKey, static_cast<std::uint32_t>(records.size()));
  std::vector<IslandRecord> back;
  FUZZ_CHECK(grelk::readIslandRecords(fuzz::writtenAndRead(out), back, reason), "written islands are refused");
  FUZZ_CHECK(back.size() == records.size(), "the number of islands changed on its way through a file");
  for (std::size_t i = 0; i < records.size(); ++i) {
    FUZZ_CHECK(sameRecord(records[i], back[i]), "an island changed on its way through a file");
  }
  return 0;
}
