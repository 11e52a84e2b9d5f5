/*
 * Writes a list of entities as numbered groups in one data map and reads them back through a
 * WorldSave. A load checks the file, finds which group numbers are present and asks the saver for
 * an entity from each. Groups that make none are carried as kept records, and a save writes them
 * after the live entities, so they survive a load followed by a save. The stored count is an upper
 * bound on the numbers, not a promise that each is there.
 */
#include "game/world/EntityRecordFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "framework/Entity.h"
#include "framework/Logging.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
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
  // Both the slash and at least one digit are needed: "Entity_12/x" gives 12, while "Entity_12"
  // and "Entity_/x" are no group keys.
  if (slash == std::string::npos || slash == kGroupStartLength) return -1;
  // More digits than an int can hold is no index the saver writes.
  if (slash - kGroupStartLength > 10) return -1;
  long long index = 0;
  for (std::size_t i = kGroupStartLength; i < slash; ++i) {
    const char c = key[i];
    if (c < '0' || c > '9') return -1;
    // The limit of ten digits keeps the value below 10,000,000,000, far inside a long long.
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
    // Valid numbers run from 0 to count - 1: with a count of 3, a group "Entity_3" is ignored.
    if (index < 0 || index >= count) continue;
    // A group has many keys, and comparing with the last number drops repeats that stand together
    // before the sort.
    if (indices.empty() || indices.back() != index) indices.push_back(index);
  }
  // Keys sort as text ("Entity_10" before "Entity_2"): put them in number order.
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

bool saveEntityRecordFile(const std::string& path, const EntityRecordList& entities, const WorldSave& saver,
                          const KeptEntityRecords& kept) {
  // Bound to the path and emptied: nothing of the old file survives but the
  // kept records.
  auto fresh = std::make_shared<framework::data::DataMap>(path);
  fresh->clear();
  long long index = 0;
  for (const auto& entity : entities) {
    saver.saveEntity(entityRecordPrefix(index), entity, fresh);
    // Counts on even when the saver wrote nothing, as for an empty entity or one that belongs in
    // the other sort of file. The loader looks for the groups present, so such gaps do no harm.
    ++index;
  }
  // Kept records are numbered after the live ones so that neither overwrites the other: 5 entities
  // and 2 kept records give a count of 7.
  index += kept.writeInto(*fresh, index);
  // The count is stored as a 32-bit integer, so a larger one is refused before save() is called.
  if (index > std::numeric_limits<std::int32_t>::max()) {
    GRELK_ERROR("Too many entities for " << path << ": " << index);
    return false;
  }
  fresh->set(kNumEntities, static_cast<std::int32_t>(index));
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
      // The keys are taken from the map now, as the map need not outlive this load.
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
  if (state != framework::data::SavedMapState::Read) {
    LoadedEntityRecords none;
    // Tells the caller whether a later save may take the place of the file that could not be read.
    none.fileReplaceable = framework::data::mayReplace(state);
    return none;
  }
  // Without a stored count no group is loaded, even if some are in the file.
  const std::int32_t count = map->getOr<std::int32_t>(kNumEntities, 0);
  return loadEntityRecords(map, count, processing, saver);
}

}  // namespace grelk
