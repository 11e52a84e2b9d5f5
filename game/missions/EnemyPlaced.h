#pragma once
// What a mission has placed on each island: per island number a limit, a
// count and a done flag. An island takes nothing until a limit is set for
// it; once its count reaches the limit it is done for good.
//
// Saved under a prefix (the mission's name, or a record's own sub-prefix,
// EnemyRecords.h):
//   <prefix>/NumEnemies            uint32  number of entries
//   <prefix>/EnemyPlaced_<i>       bool    done
//   <prefix>/ShouldPlaceEnemy_<i>  bool    limited
//   <prefix>/EnemyIslandNumber_<i> int32   island number
//   <prefix>/NumEnemies_<i>        int32   count
//   <prefix>/MaxNumEnemies_<i>     int32   maximum
// entries in ascending island order, i counting from 0.
//
// Threads: the mission's handlers change it on "ProcessingWorker" while the
// World's worker saves it; a small lock keeps each call whole.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace framework::data {
class DataMap;
}

namespace grelk {

struct EnemyPlacedEntry {
  bool done = false;
  bool limited = false;
  std::int32_t islandNumber = 0;
  std::int32_t maximum = 1;
  std::int32_t count = 0;
};

class EnemyPlaced {
 public:
  using MapPtr = std::shared_ptr<framework::data::DataMap>;

  EnemyPlaced() = default;
  ~EnemyPlaced() = default;
  EnemyPlaced(const EnemyPlaced&) = delete;
  EnemyPlaced& operator=(const EnemyPlaced&) = delete;

  // True while the island is limited, not done and below its maximum; an
  // island at its maximum is marked done here. Never makes an entry.
  bool canPlace(int island);
  // canPlace, counting placements still under way (asked for, not yet
  // made) as made: true while count + pending stays below the maximum.
  // Marks done only when the count itself has reached the maximum.
  bool canPlace(int island, int pending);
  // One more placed; done once the count reaches the maximum.
  void placed(int island);
  // Up to maximum placements; count and done stay as they are (a loaded
  // world keeps its counts, the limits come from the code).
  void setLimit(int island, int maximum);
  int getCount(int island);
  void markDone(int island);
  bool contains(int island) const;
  // A copy of the island's entry, if it has one.
  std::optional<EnemyPlacedEntry> entry(int island) const;
  std::size_t size() const;

  void save(const std::string& prefix, MapPtr& map) const;
  // Reads the entries the map holds under the prefix, replacing those of
  // the same islands; others stay. A map without the count key changes
  // nothing. A key of the wrong type reads as its default with a warning;
  // a count beyond the entries present stops at the last one there.
  void load(const std::string& prefix, MapPtr& map);

 private:
  void writeEntries(const std::string& prefix, framework::data::DataMap& map) const;
  void readEntries(const std::string& prefix, const framework::data::DataMap& map);
  // The island's entry, made with the defaults when missing (lock held).
  EnemyPlacedEntry& entryFor(int island);

  mutable std::mutex m_Lock;
  std::map<int, EnemyPlacedEntry> m_Entries;
};

}  // namespace grelk
