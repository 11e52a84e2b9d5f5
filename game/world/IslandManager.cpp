/*
 * Hands out the islands, one per middle, from a map guarded by one lock. A chunk index leads
 * either to a random island centred on its own column or to one of sixteen numbered islands laid
 * out along x, and an island not yet in the map is made and then added to the processing. Islands
 * join and leave the processing only after the lock is released. One that has left stays in the
 * map, and is still saved, until it is removed or replaced.
 */
#include "game/world/IslandManager.h"

#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/data/DataMap.h"
#include "game/world/GridChunkMarchingCubes.h"
#include "game/world/Island.h"
#include "game/world/SimplexNoise.h"

namespace grelk {

namespace {

constexpr std::int32_t kRandomIslandLowestLevel = -2;
constexpr std::int32_t kRandomIslandHighestLevel = 2;

// Both islands of a pair take the size fixed for the pair's first column.
int pairSize(std::int32_t leadColumn) {
  switch (leadColumn) {
    case 0:
    case 10: return 32;
    case 28: return 48;
    case 52:
    case 84: return 64;
    case 120:
    case 168: return 96;
    // islandMiddleFor gets here only with column 216, as the other seven leading columns have a
    // case.
    default: return 128;
  }
}

}  // namespace

bool hasRandomIslandAt(const ChunkIndex& index) {
  if (index.y < kRandomIslandLowestLevel || index.y > kRandomIslandHighestLevel) return false;
  const double x = 8.0 * static_cast<double>(index.x);
  const double z = 8.0 * static_cast<double>(index.z);
  // The level plays no part in the noise, so all five levels of a column agree. A noise value of
  // -0.9 gives an island, while -0.8 or more gives none.
  return simplexNoise2d(1.0, 1.0, 0.03, x, z) + 0.8 < 0.0;
}

Vector4d randomIslandCentre(const ChunkIndex& index) {
  // Index x = 3 gives 24 + 3.5 = 27.5. The height is 0 whatever the level, so a column has one
  // centre.
  return Vector4d(8.0 * static_cast<double>(index.x) + 3.5, 0.0, 8.0 * static_cast<double>(index.z) + 3.5, 0.0);
}

// The fourth component is left out, so middles that differ only there are the same key.
bool IslandManager::MiddleLess::operator()(const Vector4d& a, const Vector4d& b) const {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}


// Members are initialised in the order of their declaration, so the number table must be declared
// before the links, whose default is built from a copy of it.
IslandManager::IslandManager(const std::string& filePath, const std::shared_ptr<framework::Processing>& processing,
                             const std::shared_ptr<IslandLinks>& links)
    : m_NumberTable(buildIslandTable()),
      m_Processing(processing),
      m_Links(links ? links : std::make_shared<GameIslandLinks>(m_NumberTable)),
      m_IslandsFile(std::make_shared<framework::data::DataMap>(filePath)) {
  if (m_IslandsFile->getLoadResult() == framework::data::DataMap::LoadResult::Damaged) {
    setFileAside("it does not decode");
  }
}

IslandManager::~IslandManager() = default;

void IslandManager::setFileAside(const std::string& reason) {
  GRELK_ERROR("Damaged islands file " << m_IslandsFile->getFileName() << ": " << reason
                                      << "; the islands are made afresh");
  // The map is emptied as well as the file set aside, because save() writes through this same map.
  m_IslandsFile->setDamagedFileAside();
  m_IslandsFile->clear();
}

bool IslandManager::load() {
  if (!m_IslandsFile->load()) {
    if (m_IslandsFile->getLoadResult() == framework::data::DataMap::LoadResult::Damaged) {
      setFileAside("it does not decode");
    }
    return false;
  }
  // Every island is read before any joins the world, so that a damaged
  // file adds nothing.
  std::vector<IslandRecord> records;
  std::string reason;
  if (!readIslandRecords(*m_IslandsFile, records, reason)) {
    setFileAside(reason);
    return false;
  }
  std::vector<IslandPtr> loaded;
  loaded.reserve(records.size());
  for (const IslandRecord& record : records) {
    loaded.push_back(Island::fromRecord(record, *m_IslandsFile, m_Processing, m_Links));
  }

  // Of two records with the same middle the later one wins: the earlier island has already joined
  // the processing by then and is taken out again.
  for (const IslandPtr& island : loaded) {
    IslandPtr replaced;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      IslandPtr& slot = m_Islands[island->getMiddlePosition()];
      replaced = slot;
      slot = island;
    }
    // One entity per middle: an island the new one replaces leaves the world.
    if (replaced) replaced->leaveProcessing();
    if (m_Processing) m_Processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), false);
  }
  return true;
}

bool IslandManager::save() {
  // Works on a snapshot, so the lock is not held during the writing. Three islands are written
  // under the prefixes for 0, 1 and 2, and the count becomes 3.
  const std::vector<IslandPtr> islands = getIslands();
  std::uint32_t k = 0;
  for (const IslandPtr& island : islands) {
    island->save(islandRecordPrefix(k), m_IslandsFile);
    ++k;
  }
  m_IslandsFile->set(kNumIslandsKey, k);
  return m_IslandsFile->save();
}

IslandManager::IslandPtr IslandManager::getIslandForChunk(const std::shared_ptr<GridChunkMarchingCubes>& chunk) {
  if (!chunk) return nullptr;
  return getIslandForChunk(chunk->getChunkIndex(), chunk->isRandomIslandChunk());
}

IslandManager::IslandPtr IslandManager::getIslandForChunk(const ChunkIndex& index, bool randomIslandChunk) {
  if (randomIslandChunk) {
    // This search comes first because it ignores the height: an island loaded with another y is
    // found here, where the exact look-up in createIsland would miss it and make a second one.
    if (IslandPtr found = findRandomIslandAt(index)) return found;
    return createIsland(Island::kRandomIslandSize, true, randomIslandCentre(index));
  }
  const MiddleAndSize numbered = islandMiddleFor(index.x);
  return createIsland(numbered.size, false, numbered.middle);
}

IslandManager::IslandPtr IslandManager::getIslandForChunkIndex(const ChunkIndex& index) {
  // Both tests must hold for a random island. Any other index gets the numbered island of its
  // column.
  return getIslandForChunk(index, isOutsideIslandZone(index) && hasRandomIslandAt(index));
}

IslandManager::IslandPtr IslandManager::findRandomIslandAt(const ChunkIndex& index) const {
  // The whole column of levels that can hold a random island (level 0
  // included) shares one island.
  if (index.y < kRandomIslandLowestLevel || index.y > kRandomIslandHighestLevel) return nullptr;
  const Vector4d centre = randomIslandCentre(index);
  std::lock_guard<std::mutex> lock(m_Lock);
  for (const auto& entry : m_Islands) {
    const Vector4d middle = entry.second->getMiddlePosition();
    // Comparing doubles exactly works here, since 8 times an index plus 3.5 has no rounding error.
    if (entry.second->isRandomIsland() && middle.x == centre.x && middle.z == centre.z) return entry.second;
  }
  return nullptr;
}

// Look-up and insertion happen under one lock, so two threads asking for the same middle get the
// same island. For an island already there, size and random are ignored.
IslandManager::IslandPtr IslandManager::createIsland(int size, bool random, const Vector4d& middle) {
  IslandPtr island;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Islands.find(middle);
    if (found != m_Islands.end()) return found->second;
    island = std::make_shared<Island>(middle, size, m_Processing, random, m_Links);
    m_Islands.emplace(middle, island);
  }
  // Only the thread that made the island gets here, so it is added once. Another thread may
  // already hold the island before this call.
  if (m_Processing) m_Processing->addEntityWithCallback(island, framework::Processing::AddedCallback(), false);
  return island;
}

IslandManager::IslandPtr IslandManager::findIsland(const Vector4d& middle) const {
  std::lock_guard<std::mutex> lock(m_Lock);
  const auto found = m_Islands.find(middle);
  return found == m_Islands.end() ? nullptr : found->second;
}

std::vector<IslandManager::IslandPtr> IslandManager::getIslands() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  std::vector<IslandPtr> islands;
  islands.reserve(m_Islands.size());
  for (const auto& entry : m_Islands) islands.push_back(entry.second);
  return islands;
}

void IslandManager::onChunkDropped(GridChunkMarchingCubes& chunk) {
  // The cast gives null when the chunk has no island or one of another type, and the drop is then
  // ignored.
  if (auto island = std::dynamic_pointer_cast<Island>(chunk.getIsland())) island->onChunkDropped(chunk);
}

std::shared_ptr<GameIslandLinks> IslandManager::getGameLinks() const {
  // Empty when the constructor was given links of another type.
  return std::dynamic_pointer_cast<GameIslandLinks>(m_Links);
}

bool IslandManager::removeIsland(const Vector4d& middle) {
  IslandPtr island;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Islands.find(middle);
    if (found == m_Islands.end()) return false;
    // This pointer keeps the island alive past the erase, until it has left the processing.
    island = found->second;
    m_Islands.erase(found);
  }
  island->leaveProcessing();
  return true;
}

void IslandManager::removeAllIslands() {
  IslandMap islands;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The swap empties the map in one step. An island asked for from now on is made anew, even
    // while the old ones are still leaving.
    islands.swap(m_Islands);
  }
  for (const auto& entry : islands) entry.second->leaveProcessing();
}

// Each row holds two pairs of first columns, and a pair shares one size. Column 40 picks the row
// starting at 28; 40 is below 52, so the lead is 28 and the size 48, and it is not below 38, so
// the island starts at 38 and its middle is at x = 304 + 24 = 328. Negative columns fall to the
// first island, columns past 244 to the last.
IslandManager::MiddleAndSize IslandManager::islandMiddleFor(std::int32_t column) {
  static constexpr std::int32_t kGroups[4][4] = {
      {0, 5, 10, 18}, {28, 38, 52, 68}, {84, 100, 120, 144}, {168, 192, 216, 244}};
  const std::int32_t* group = column < 28 ? kGroups[0] : column < 84 ? kGroups[1] : column < 168 ? kGroups[2]
                                                                                                 : kGroups[3];
  std::int32_t first = 0;
  std::int32_t lead = 0;
  if (column < group[2]) {
    first = column < group[1] ? group[0] : group[1];
    lead = group[0];
  } else {
    first = column < group[3] ? group[2] : group[3];
    lead = group[2];
  }
  MiddleAndSize result;
  result.size = pairSize(lead);
  result.middle = Vector4d(8.0 * first + result.size / 2, 0.0, 0.0, 0.0);
  return result;
}

IslandNumberTable IslandManager::buildIslandTable() {
  // These must stay the same columns as in islandMiddleFor, or an island's start would have no
  // number. Numbers count from 1, which leaves 0 to mean none.
  static constexpr std::int32_t kFirstColumns[16] = {0,  5,  10,  18,  28,  38,  52,  68,
                                                     84, 100, 120, 144, 168, 192, 216, 244};
  IslandNumberTable table;
  for (std::int32_t i = 0; i < 16; ++i) table[kFirstColumns[i]] = i + 1;
  return table;
}

std::int32_t IslandManager::getNumberForColumn(std::int32_t column) const {
  // The table stays as built: islands read it from other threads.
  const auto found = m_NumberTable.find(column);
  return found == m_NumberTable.end() ? 0 : found->second;
}

}  // namespace grelk
