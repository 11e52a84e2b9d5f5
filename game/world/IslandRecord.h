#pragma once
// The keys of "islands.dat", read and written without making island
// entities: the manager and the islands go through here, and so can any
// check of the file on its own.
//
//   NumIslands                    uint32       islands in the file
//   Island_<i>/MiddlePos          vector (41)  the island's middle
//   Island_<i>/IslandNumber       int32        as saved; worked out again
//   Island_<i>/Islandsize         int32
//   Island_<i>/IsRandomIsland     bool
//   Island_<i>/NumSpawnPoints     uint32       then NumSpawnPoints_<k> vectors
//   Island_<i>/NumRenewsPoints    uint32       then NumRenewsPoints_<k> vectors
//   Island_<i>/RandomOctaves, Persistence, Scale   double
//
// Reading trusts nothing: a key of the wrong type reads as missing (with a
// "[warn ] " line from the map), counts may not exceed what the file holds,
// every counted entry must be there, a middle and every position must be
// finite, the size must be one the game makes (isIslandSize) and the renew
// points no more than such an island can have (mostRenewPoints); a shape
// parameter out of range (IslandShapes.h) is dropped with a "[warn ] " line
// so that the island keeps the one it drew.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/GrelkVector.h"

namespace framework::data {
class DataMap;
}

namespace grelk {

constexpr const char* kNumIslandsKey = "NumIslands";

// The sizes the game makes (edge lengths of an island's area): 8 for a
// random island, 32, 48, 64, 96 or 128 for one of the numbered row.
constexpr std::int32_t kRandomIslandSize = 8;
bool isIslandSize(std::int32_t size, bool random);

// The most renew points an island of this size keeps: one per square unit
// of its area (a renewing palm stands on its own ground, and a position is
// kept once). 0 for a size that is no island's.
std::size_t mostRenewPoints(std::int32_t size);

struct IslandRecord {
  framework::Vector4d middle;
  std::int32_t number = 0;
  std::int32_t size = 0;
  bool random = false;
  std::vector<framework::Vector4d> spawnPositions;
  std::vector<framework::Vector4d> renewPoints;
  // 0 stands for none: absent, or out of range in the file.
  double octaves = 0.0;
  double persistence = 0.0;
  double scale = 0.0;
};

// "Island_<index>".
std::string islandRecordPrefix(std::uint32_t index);

// One island's keys under the prefix. False, with a "[warn ] " line, when
// they can be no island's (a middle or position that is not finite, a size
// the game does not make, a counted position missing, a count beyond what
// the map holds or, for renew points, beyond mostRenewPoints).
bool readIslandRecord(const framework::data::DataMap& map, const std::string& prefix, IslandRecord& record);
void writeIslandRecord(framework::data::DataMap& map, const std::string& prefix, const IslandRecord& record);

// Every island the file counts, in index order. False, with the reason for
// the log, when the count exceeds what the file holds or a counted island
// is missing or damaged; records then holds nothing.
bool readIslandRecords(const framework::data::DataMap& map, std::vector<IslandRecord>& records,
                       std::string& reason);

}  // namespace grelk
