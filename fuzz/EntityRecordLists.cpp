/*
 * Reads, writes and compares lists of entity records for the fuzz checks, testing the index lookup
 * while it reads. readRecords drops the indices and writeRecords numbers from 0, so records read
 * from 2 and 5 are written back as 0 and 1.
 */
#include "fuzz/EntityRecordLists.h"

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/saving/EntityRecordIndices.h"

namespace fuzz {

using grelk::EntityRecordKeys;

namespace {

bool sameKeys(const EntityRecordKeys& a, const EntityRecordKeys& b) {
  return sameBits(a.type, b.type) && sameBits(a.position, b.position) && sameBits(a.rotation, b.rotation) &&
         sameBits(a.orientation, b.orientation) && sameBits(a.rotQuat, b.rotQuat) &&
         sameBits(a.inventoryType, b.inventoryType) && a.isHealthy == b.isHealthy && a.isDamaged == b.isDamaged &&
         a.renewingSent == b.renewingSent && a.palmIsSugarcane == b.palmIsSugarcane &&
         a.isRobotMovingHead == b.isRobotMovingHead && a.isRobotMoving == b.isRobotMoving;
}

}  // namespace

std::vector<EntityRecordKeys> readRecords(const framework::data::DataMap& map, long long count) {
  const std::vector<long long> indices = grelk::entityRecordIndices(map, count);
  std::vector<EntityRecordKeys> records;
  // Starting at -1 lets index 0 pass while negative and repeated indices fail. With a count of 3,
  // the indices 0, 2 pass, but 2, 2 or a 3 fail.
  long long previous = -1;
  for (long long index : indices) {
    FUZZ_CHECK(index > previous && index < count, "record indices out of order or beyond the count");
    previous = index;
    const std::string prefix = grelk::entityRecordPrefix(index) + "/";
    // In sorted keys the first one not below the prefix belongs to the group if any does. The
    // slash keeps out groups whose name merely begins with this one.
    const auto found = map.getEntries().lower_bound(prefix);
    FUZZ_CHECK(found != map.getEntries().end() && found->first.compare(0, prefix.size(), prefix) == 0,
               "a record index without a key of its group");
    records.push_back(grelk::readEntityRecordKeys(map, grelk::entityRecordPrefix(index)));
  }
  return records;
}

void writeRecords(framework::data::DataMap& map, const std::vector<EntityRecordKeys>& records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    grelk::writeEntityRecordKeys(map, grelk::entityRecordPrefix(static_cast<long long>(i)), records[i]);
  }
}

bool sameRecords(const std::vector<EntityRecordKeys>& a, const std::vector<EntityRecordKeys>& b) {
  // Equal sizes keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!sameKeys(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace fuzz
