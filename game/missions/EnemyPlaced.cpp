/*
 * Keeps, per island, how many things were placed and how many may be, and saves and loads that
 * table. Callers set a limit, ask canPlace before making something and report it with placed; an
 * entry that reaches its maximum turns done and is refused from then on. The methods take m_Lock
 * around their use of the table, while entryFor expects its caller to hold it.
 */
#include "game/missions/EnemyPlaced.h"

#include "framework/data/DataMap.h"

namespace grelk {

namespace {

constexpr const char* kCountKey = "NumEnemies";
constexpr const char* kDoneKey = "EnemyPlaced";
constexpr const char* kLimitedKey = "ShouldPlaceEnemy";
constexpr const char* kIslandKey = "EnemyIslandNumber";
// Same word as kCountKey, but this one is written with an entry index and the total without, so
// the two stay apart.
constexpr const char* kEntryCountKey = "NumEnemies";
constexpr const char* kMaximumKey = "MaxNumEnemies";

const char* const kEntryKeys[] = {kDoneKey, kLimitedKey, kIslandKey, kEntryCountKey, kMaximumKey};

std::string indexed(const std::string& prefix, const char* key, int index) {
  return framework::data::makeIndexedKey(prefix, key, index);
}

bool hasAnyEntryKey(const framework::data::DataMap& map, const std::string& prefix, int index) {
  for (const char* key : kEntryKeys) {
    if (map.contains(indexed(prefix, key, index))) return true;
  }
  return false;
}

}  // namespace

bool EnemyPlaced::canPlace(int island) {
  std::lock_guard<std::mutex> lock(m_Lock);
  const auto found = m_Entries.find(island);
  if (found == m_Entries.end()) return false;
  EnemyPlacedEntry& entry = found->second;
  if (entry.done || !entry.limited) return false;
  if (entry.count < entry.maximum) return true;
  // Asking can change the entry: done stays set, and a higher limit set later does not clear it.
  entry.done = true;
  return false;
}

bool EnemyPlaced::canPlace(int island, int pending) {
  // Called before the lock is taken here, because a std::mutex must not be locked twice by one
  // thread.
  if (!canPlace(island)) return false;
  std::lock_guard<std::mutex> lock(m_Lock);
  const EnemyPlacedEntry& entry = m_Entries.at(island);
  // The sum is widened so that two large ints cannot overflow. With count 1 and maximum 3, one
  // pending leaves room and two do not.
  return static_cast<long long>(entry.count) + pending < entry.maximum;
}

void EnemyPlaced::placed(int island) {
  std::lock_guard<std::mutex> lock(m_Lock);
  EnemyPlacedEntry& entry = entryFor(island);
  ++entry.count;
  if (entry.count >= entry.maximum) entry.done = true;
}

// Leaves count and done as they are, so a limit set after a load replaces the loaded maximum but
// not the progress.
void EnemyPlaced::setLimit(int island, int maximum) {
  std::lock_guard<std::mutex> lock(m_Lock);
  EnemyPlacedEntry& entry = entryFor(island);
  entry.limited = true;
  entry.islandNumber = island;
  entry.maximum = maximum;
}

// Unlike entry and contains, this adds an entry for an unknown island, and save then writes it.
int EnemyPlaced::getCount(int island) {
  std::lock_guard<std::mutex> lock(m_Lock);
  return entryFor(island).count;
}

void EnemyPlaced::markDone(int island) {
  std::lock_guard<std::mutex> lock(m_Lock);
  entryFor(island).done = true;
}

bool EnemyPlaced::contains(int island) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Entries.count(island) != 0;
}

std::optional<EnemyPlacedEntry> EnemyPlaced::entry(int island) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  const auto found = m_Entries.find(island);
  if (found == m_Entries.end()) return std::nullopt;
  return found->second;
}

std::size_t EnemyPlaced::size() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Entries.size();
}

EnemyPlacedEntry& EnemyPlaced::entryFor(int island) { return m_Entries[island]; }

void EnemyPlaced::save(const std::string& prefix, MapPtr& map) const {
  if (map) writeEntries(prefix, *map);
}

void EnemyPlaced::load(const std::string& prefix, MapPtr& map) {
  if (map) readEntries(prefix, *map);
}

void EnemyPlaced::writeEntries(const std::string& prefix, framework::data::DataMap& map) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  // Written under the same lock as the entries, so the total matches what follows.
  map.setKey(prefix, kCountKey, static_cast<std::uint32_t>(m_Entries.size()));
  int index = 0;
  for (const auto& [island, entry] : m_Entries) {
    (void)island;
    map.setIndexedKey(prefix, kDoneKey, index, entry.done);
    map.setIndexedKey(prefix, kLimitedKey, index, entry.limited);
    map.setIndexedKey(prefix, kIslandKey, index, entry.islandNumber);
    map.setIndexedKey(prefix, kEntryCountKey, index, entry.count);
    map.setIndexedKey(prefix, kMaximumKey, index, entry.maximum);
    ++index;
  }
}

void EnemyPlaced::readEntries(const std::string& prefix, const framework::data::DataMap& map) {
  const std::string countKey = framework::data::makeKey(prefix, kCountKey);
  if (!map.contains(countKey)) return;
  const std::uint32_t count = map.getOr<std::uint32_t>(countKey, 0u);
  std::lock_guard<std::mutex> lock(m_Lock);
  // The count is only a promise: a file cut short ends at its last entry.
  for (std::uint32_t i = 0; i < count && i <= static_cast<std::uint32_t>(INT32_MAX); ++i) {
    const int index = static_cast<int>(i);
    // With a total of 5 but keys for only three entries, reading stops at index 3 rather than
    // storing default entries under island 0.
    if (!hasAnyEntryKey(map, prefix, index)) break;
    EnemyPlacedEntry entry;
    entry.done = map.getOr<bool>(indexed(prefix, kDoneKey, index), false);
    entry.limited = map.getOr<bool>(indexed(prefix, kLimitedKey, index), false);
    entry.islandNumber = map.getOr<std::int32_t>(indexed(prefix, kIslandKey, index), 0);
    entry.count = map.getOr<std::int32_t>(indexed(prefix, kEntryCountKey, index), 0);
    entry.maximum = map.getOr<std::int32_t>(indexed(prefix, kMaximumKey, index), 0);
    // Replaces the whole entry, limit included; islands the map does not name keep what they had.
    m_Entries[entry.islandNumber] = entry;
  }
}

}  // namespace grelk
