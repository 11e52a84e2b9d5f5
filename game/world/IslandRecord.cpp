/*
 * Turns islands into keys of a DataMap and back, checking what it reads before anything else uses
 * it. readIslandRecords walks the counted islands and hands each prefix to readIslandRecord, which
 * checks the middle and the size, then the two position lists, then the shape parameters. A bad
 * middle, size or list fails the island and with it the whole read, while a bad shape parameter is
 * only dropped. Writing goes through the same key names, so a name changed here no longer finds
 * its value in existing files.
 */
#include "game/world/IslandRecord.h"

#include <cmath>
#include <cstdio>

#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/world/IslandShapes.h"

namespace grelk {

using framework::Vector4d;
using framework::data::DataMap;

namespace {

constexpr const char* kMiddle = "MiddlePos";
constexpr const char* kNumber = "IslandNumber";
constexpr const char* kSize = "Islandsize";
constexpr const char* kRandom = "IsRandomIsland";
constexpr const char* kSpawnPoints = "NumSpawnPoints";
constexpr const char* kRenewPoints = "NumRenewsPoints";
constexpr const char* kOctaves = "RandomOctaves";
constexpr const char* kPersistence = "Persistence";
constexpr const char* kScale = "Scale";

bool isFinite(const Vector4d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Reads a counted list of at most `most` positions. The count is checked
// against the entries the map holds before anything is allocated, and
// every counted entry must be there and a position: a file the game wrote
// always has them, so a gap means the file was cut short.
bool readPositionList(const DataMap& map, const std::string& prefix, const std::string& key,
                      std::vector<Vector4d>& out, std::size_t most) {
  std::uint32_t count = 0;
  // A list whose count key is absent reads as empty and is accepted; only entries that are counted
  // can be missing.
  map.readOrDefault(prefix, key, count, 0u);
  // This bound comes before the reserve below, so a corrupt count such as 4000000000 cannot ask
  // for that much memory.
  if (count > map.size()) {
    GRELK_WARN("Island " << prefix << ": " << key << " says " << count << ", more than the file holds");
    return false;
  }
  if (count > most) {
    GRELK_WARN("Island " << prefix << ": " << key << " says " << count << ", more than the island can have ("
                         << most << ")");
    return false;
  }
  out.clear();
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string indexed = framework::data::makeIndexedKey(prefix, key, static_cast<int>(i));
    if (!map.contains(indexed)) {
      GRELK_WARN("Island " << prefix << ": " << indexed << " is missing");
      return false;
    }
    out.push_back(map.getOr<Vector4d>(indexed, Vector4d()));
    if (!isFinite(out.back())) {
      GRELK_WARN("Island " << prefix << ": " << indexed << " is not a position");
      return false;
    }
  }
  return true;
}

// The reader goes by the count alone, so it and the entries, numbered from 0, must be written from
// the same list. Three positions give a count of 3 and the indices 0, 1 and 2.
void writePositionList(DataMap& map, const std::string& prefix, const std::string& key,
                       const std::vector<Vector4d>& positions) {
  map.setKey(prefix, key, static_cast<std::uint32_t>(positions.size()));
  for (std::size_t i = 0; i < positions.size(); ++i) {
    map.setIndexedKey(prefix, key, static_cast<int>(i), positions[i]);
  }
}

// A shape parameter, or 0 when it is absent or no shape can use it.
double readShapeParameter(const DataMap& map, const std::string& prefix, const char* key,
                          bool (*usable)(double)) {
  double value = 0.0;
  map.readOrDefault(prefix, key, value, 0.0);
  // An exact 0 passes without a warning because writeIslandRecord stores 0 for a parameter that
  // the record does not have.
  if (value == 0.0 || usable(value)) return value;
  GRELK_WARN("Island " << prefix << ": " << key << " " << value << " is out of range; the island keeps its own");
  return 0.0;
}

}  // namespace

// The flag and the size must agree: 8 passes only for a random island, and 32 only for a numbered
// one.
bool isIslandSize(std::int32_t size, bool random) {
  if (random) return size == kRandomIslandSize;
  for (std::int32_t numbered : {32, 48, 64, 96, 128}) {
    if (size == numbered) return true;
  }
  return false;
}

// Both factors are widened before they are multiplied, and a negative size is turned away first
// because the cast would make it huge. Size 8 gives 64 points, size 128 gives 16384.
std::size_t mostRenewPoints(std::int32_t size) {
  if (size <= 0) return 0;
  return static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
}

std::string islandRecordPrefix(std::uint32_t index) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Island_%u", index);
  return buffer;
}

// The record is reset first, so nothing from an earlier read survives. After a false return it may
// be partly filled and must not be used. The number is taken as it stands, without a range check.
bool readIslandRecord(const DataMap& map, const std::string& prefix, IslandRecord& record) {
  record = IslandRecord();
  map.readOrDefault(prefix, kMiddle, record.middle, Vector4d());
  map.readOrDefault(prefix, kNumber, record.number, 0);
  // A missing size becomes 0, which isIslandSize refuses, so this key is in effect required. The
  // check also has to come before the renew points, whose limit is worked out from the size.
  map.readOrDefault(prefix, kSize, record.size, 0);
  map.readOrDefault(prefix, kRandom, record.random, false);
  if (!isFinite(record.middle)) {
    GRELK_WARN("Island " << prefix << ": its middle is not a position");
    return false;
  }
  // An odd size lost half a cell, and 0 or less made no island at all.
  if (!isIslandSize(record.size, record.random)) {
    GRELK_WARN("Island " << prefix << ": " << kSize << " " << record.size << " is no size the game makes for a"
                         << (record.random ? " random" : " numbered") << " island");
    return false;
  }
  // Spawn positions are bounded by what the file holds; renew points also
  // by the island's area, since the mesher looks them up for every vertex.
  if (!readPositionList(map, prefix, kSpawnPoints, record.spawnPositions, map.size()) ||
      !readPositionList(map, prefix, kRenewPoints, record.renewPoints, mostRenewPoints(record.size))) {
    return false;
  }
  record.octaves = readShapeParameter(map, prefix, kOctaves, isUsableOctaveCount);
  record.persistence = readShapeParameter(map, prefix, kPersistence, isUsablePersistence);
  record.scale = readShapeParameter(map, prefix, kScale, isUsableScale);
  return true;
}

void writeIslandRecord(DataMap& map, const std::string& prefix, const IslandRecord& record) {
  map.setKey(prefix, kMiddle, record.middle);
  map.setKey(prefix, kNumber, record.number);
  map.setKey(prefix, kSize, record.size);
  map.setKey(prefix, kRandom, record.random);
  writePositionList(map, prefix, kSpawnPoints, record.spawnPositions);
  writePositionList(map, prefix, kRenewPoints, record.renewPoints);
  map.setKey(prefix, kOctaves, record.octaves);
  map.setKey(prefix, kPersistence, record.persistence);
  map.setKey(prefix, kScale, record.scale);
}

// Everything is read into a local vector and moved out only after the last island has passed. With
// a count of 3 and a damaged Island_1, the caller gets false and an empty list, not Island_0
// alone.
bool readIslandRecords(const DataMap& map, std::vector<IslandRecord>& records, std::string& reason) {
  records.clear();
  std::uint32_t count = 0;
  map.readOrDefault("", kNumIslandsKey, count, 0u);
  if (count > map.size()) {
    reason = "it counts " + std::to_string(count) + " islands, more than it holds";
    return false;
  }
  std::vector<IslandRecord> read(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string prefix = islandRecordPrefix(i);
    // readIslandRecord would take an absent middle for the default vector, so a missing island has
    // to be noticed here.
    if (!map.containsKey(prefix, kMiddle)) {
      reason = prefix + " is missing";
      return false;
    }
    if (!readIslandRecord(map, prefix, read[i])) {
      reason = prefix + " is damaged";
      return false;
    }
  }
  records = std::move(read);
  return true;
}

}  // namespace grelk
