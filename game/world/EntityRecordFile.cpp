#include "game/world/EntityRecordFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/world/EntityRecord.h"

namespace grelk {

namespace {

constexpr const char* kNumEntities = "NumEntities";
constexpr const char kGroupStart[] = "Entity_";
constexpr std::size_t kGroupStartLength = sizeof kGroupStart - 1;

// The index of a key "Entity_<digits>/...", or -1.
long long groupIndexOf(const std::string& key) {
  if (key.compare(0, kGroupStartLength, kGroupStart) != 0) return -1;
  const std::size_t slash = key.find('/', kGroupStartLength);
  if (slash == std::string::npos || slash == kGroupStartLength) return -1;
  // More digits than an int can hold is no index the saver writes.
  if (slash - kGroupStartLength > 10) return -1;
  long long index = 0;
  for (std::size_t i = kGroupStartLength; i < slash; ++i) {
    const char c = key[i];
    if (c < '0' || c > '9') return -1;
    index = index * 10 + (c - '0');
  }
  // Only the saver's own spelling ("Entity_7", not "Entity_07").
  if (key[kGroupStartLength] == '0' && slash - kGroupStartLength > 1) return -1;
  return index;
}

}  // namespace

std::vector<long long> entityRecordIndices(const framework::data::DataMap& map, long long count) {
  std::vector<long long> indices;
  if (count <= 0) return indices;
  for (const auto& entry : map.getEntries()) {
    const long long index = groupIndexOf(entry.first);
    if (index < 0 || index >= count) continue;
    if (indices.empty() || indices.back() != index) indices.push_back(index);
  }
  // Keys sort as text ("Entity_10" before "Entity_2"): put them in number order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

bool saveEntityRecordFile(const std::string& path, const EntityRecordList& entities, const WorldSave& saver) {
  // Bound to the path and emptied: nothing of the old file survives.
  auto fresh = std::make_shared<framework::data::DataMap>(path);
  fresh->clear();
  long long index = 0;
  for (const auto& entity : entities) {
    saver.saveEntity(entityRecordPrefix(index), entity, fresh);
    ++index;
  }
  if (index > std::numeric_limits<std::int32_t>::max()) {
    GRELK_ERROR("Too many entities for " << path << ": " << index);
    return false;
  }
  fresh->set(kNumEntities, static_cast<std::int32_t>(index));
  return fresh->save();
}

EntityRecordList loadEntityRecords(std::shared_ptr<framework::data::DataMap>& map, long long count,
                                   std::shared_ptr<framework::Processing>& processing, const WorldSave& saver) {
  EntityRecordList entities;
  if (!map) return entities;
  for (long long index : entityRecordIndices(*map, count)) {
    if (auto entity = saver.loadEntity(entityRecordPrefix(index), map, processing)) entities.push_back(entity);
  }
  return entities;
}

EntityRecordList loadEntityRecordFile(const std::string& path, std::shared_ptr<framework::Processing> processing,
                                      const WorldSave& saver) {
  auto map = std::make_shared<framework::data::DataMap>(path);
  if (map->getLoadResult() == framework::data::DataMap::LoadResult::Damaged) {
    GRELK_ERROR("The entity file " << path << " is damaged; its entities are not restored");
    map->setDamagedFileAside();
    return {};
  }
  const std::int32_t count = map->getOr<std::int32_t>(kNumEntities, 0);
  return loadEntityRecords(map, count, processing, saver);
}

}  // namespace grelk
