/*
 * Stores several placement records in one map, each under a prefix built from its own name, and
 * reads them back the same way. The order of the list matters when loading, since only its last
 * entry may take the set stored under the bare prefix. An entry whose record is null is skipped in
 * both directions.
 */
#include "game/missions/EnemyRecords.h"

#include "framework/data/DataMap.h"
#include "game/missions/EnemyPlaced.h"

namespace grelk {

namespace {

constexpr const char* kSetCountKey = "NumEnemies";

bool holdsSet(const framework::data::DataMap& map, const std::string& prefix) {
  return map.containsKey(prefix, kSetCountKey);
}

}  // namespace

std::string enemyRecordPrefix(const std::string& prefix, const std::string& name) {
  return framework::data::makeKey(prefix, name);
}

void saveEnemyRecords(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map,
                      const EnemyRecordList& records) {
  for (const NamedEnemyRecord& named : records) {
    if (named.record) named.record->save(enemyRecordPrefix(prefix, named.name), map);
  }
}

void loadEnemyRecords(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map,
                      const EnemyRecordList& records) {
  if (!map) return;
  for (std::size_t i = 0; i < records.size(); ++i) {
    EnemyPlaced* record = records[i].record;
    if (!record) continue;
    const std::string own = enemyRecordPrefix(prefix, records[i].name);
    const bool last = i + 1 == records.size();
    // With records A and B and only <prefix>/NumEnemies in the map, A loads from its own absent
    // set, while B reads the bare prefix.
    if (last && !holdsSet(*map, own) && holdsSet(*map, prefix)) {
      record->load(prefix, map);
      continue;
    }
    record->load(own, map);
  }
}

}  // namespace grelk
