/*
 * Saves a list of entities as numbered groups in one data-map file and loads such a file back.
 * Saving goes through a fresh map: live entities first, then the kept records, then the count, and
 * only then the write to disk. Loading checks the file's state, visits the groups found below the
 * count, and sorts each into made entities or kept records.
 */
#include "game/saving/EntityRecordFile.h"

#include <cstdint>
#include <limits>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

namespace {


}  // namespace

bool saveEntityRecordFile(const std::string& path, const EntityRecordList& entities, const WorldSave& saver,
                          const KeptEntityRecords& kept) {
  // Bound to the path and emptied: nothing of the old file survives but the
  // kept records.
  auto fresh = std::make_shared<framework::data::DataMap>(path);
  fresh->clear();
  long long index = 0;
  for (const auto& entity : entities) {
    saver.saveEntity(entityRecordPrefix(index), entity, fresh);
    // The number advances even when the saver skipped the entity. Of three entities with the
    // middle one skipped, the groups are Entity_0 and Entity_2 and the count so far is 3. It is
    // thus a bound above the highest index, and loading accepts the gaps.
    ++index;
  }
  index += kept.writeInto(*fresh, index);
  // Checked before the cast to 32 bits below, and before save, so a list that is too long writes
  // nothing to disk.
  if (index > std::numeric_limits<std::int32_t>::max()) {
    GRELK_ERROR("Too many entities for " << path << ": " << index);
    return false;
  }
  fresh->set(kNumEntitiesKey, static_cast<std::int32_t>(index));
  return fresh->save();
}

LoadedEntityRecords loadEntityRecords(std::shared_ptr<framework::data::DataMap>& map, long long count,
                                      std::shared_ptr<framework::Processing>& processing, const WorldSave& saver) {
  LoadedEntityRecords loaded;
  if (!map) return loaded;
  for (long long index : entityRecordIndices(*map, count)) {
    const std::string prefix = entityRecordPrefix(index);
    if (auto entity = saver.loadEntity(prefix, map, processing)) {
      loaded.entities.push_back(entity);
    } else {
      loaded.kept.keep(*map, prefix);
    }
  }
  if (!loaded.kept.empty()) {
    GRELK_INFO(loaded.kept.size() << " entity record(s) of " << map->getFileName()
                                  << " made no entity in this build; they are kept for the next save");
  }
  return loaded;
}

LoadedEntityRecords loadEntityRecordFile(const std::string& path, std::shared_ptr<framework::Processing> processing,
                                         const WorldSave& saver) {
  auto map = std::make_shared<framework::data::DataMap>(path);
  const framework::data::SavedMapState state =
      framework::data::checkSavedMap(*map, "entity file", "its entities are not restored");
  // No group is read in any other state; mayReplace tells the caller whether a later save may
  // overwrite the file.
  if (state != framework::data::SavedMapState::Read) {
    LoadedEntityRecords none;
    none.fileReplaceable = framework::data::mayReplace(state);
    return none;
  }
  const std::int32_t count = map->getOr<std::int32_t>(kNumEntitiesKey, 0);
  return loadEntityRecords(map, count, processing, saver);
}

}  // namespace grelk
