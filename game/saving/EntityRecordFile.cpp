#include "game/saving/EntityRecordFile.h"

#include <cstdint>
#include <limits>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/saving/EntityRecord.h"

namespace grelk {

namespace {

constexpr const char* kNumEntities = "NumEntities";

}  // namespace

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
