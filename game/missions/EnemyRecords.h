#pragma once
// A mission with several placement records keeps each under a sub-prefix of
// its own, the mission's name, a slash and the record's name:
//   DrovenItemsMission/Palms/NumEnemies, DrovenItemsMission/Palms/EnemyPlaced_0 ...
// A mission with one record writes it under its name alone (EnemyPlaced.h).
//
// Files of earlier builds hold one set under the mission's name, written by
// every record in turn, so the set is the last record's: loading such a file
// hands it to the last record when that record has no set of its own.
#include <memory>
#include <string>
#include <vector>

namespace framework::data {
class DataMap;
}

namespace grelk {

class EnemyPlaced;

struct NamedEnemyRecord {
  std::string name;
  EnemyPlaced* record;
};

using EnemyRecordList = std::vector<NamedEnemyRecord>;

// "<prefix>/<name>".
std::string enemyRecordPrefix(const std::string& prefix, const std::string& name);
void saveEnemyRecords(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map,
                      const EnemyRecordList& records);
void loadEnemyRecords(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map,
                      const EnemyRecordList& records);

}  // namespace grelk
