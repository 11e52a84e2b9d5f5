/*
 * Keeps a world's values and entity records in one map bound to a file, and decides when that file
 * may be replaced. The order is open, load, then save: open reads the map and notes the file's
 * state, load makes the entities and sets aside the records it could not use, and save rebuilds
 * the map from nothing. The file state, the loaded flag and the kept records link these steps.
 */
#include "game/saving/WorldFile.h"

#include <cstdint>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "game/saving/WorldFileValues.h"
#include "game/saving/EntityRecordKeys.h"

namespace grelk {

namespace {

constexpr const char* kWhat = "world file";
constexpr const char* kInstead = "the world goes on without it";

}  // namespace

WorldFile::WorldFile(std::shared_ptr<const EntityKinds> kinds)
    : m_Data(std::make_shared<framework::data::DataMap>()),
      m_Saver(std::make_unique<WorldSave>(true, std::move(kinds))) {}

WorldFile::~WorldFile() = default;

void WorldFile::open(const std::string& path) {
  m_Data = std::make_shared<framework::data::DataMap>(path);
  m_FileState = framework::data::checkSavedMap(*m_Data, kWhat, kInstead);
  // A newly opened file has to earn its save again, and records kept from the previous file must
  // not leak into this one.
  m_Loaded = false;
  m_Kept.clear();
}

bool WorldFile::mayBeSaved() const {
  // Before load the kept list is empty, so a save would drop the records found in the file.
  if (m_FileState == framework::data::SavedMapState::Read) return m_Loaded;
  return framework::data::mayReplace(m_FileState);
}

std::uint32_t WorldFile::saveEntities(const EntityList& entities, const IsMission& isMission) {
  m_Data->clear();
  std::uint32_t index = 0;
  for (const EntityPtr& entity : entities) {
    if (!entity) continue;
    if (isMission && isMission(*entity)) {
      entity->save(kMissionPrefix, m_Data);
      continue;
    }
    // The number goes up whatever the saver does with the entity; missions and null entries take
    // none.
    m_Saver->saveEntity(entityRecordPrefix(index), entity, m_Data);
    ++index;
  }
  // Two live entities take 0 and 1, so two kept records become Entity_2 and Entity_3 and the count
  // is 4.
  index += static_cast<std::uint32_t>(m_Kept.writeInto(*m_Data, index));
  m_Data->set(kNumEntitiesKey, index);
  return index;
}

bool WorldFile::save(const EntityList& entities, const IsMission& isMission, bool fogEnabled, float gameKiloseconds,
                     const framework::Vector4d& playerPosition) {
  if (!mayBeSaved()) {
    GRELK_WARN("The world file " << m_Data->getFileName()
                                 << (m_FileState == framework::data::SavedMapState::Read
                                         ? " was not loaded yet; it is left as it is"
                                         : " could not be read; it is left as it is"));
    return false;
  }
  WorldFileValues values;
  // Has to come before writeWorldFileValues, since it clears the map.
  values.entityCount = saveEntities(entities, isMission);
  values.fogEnabled = fogEnabled;
  values.gameKiloseconds = gameKiloseconds;
  values.playerPosition = framework::Vector3d(playerPosition);
  writeWorldFileValues(*m_Data, values);
  if (m_Data->getFileName().empty()) {
    GRELK_ERROR("No world file to save to");
    return false;
  }
  return m_Data->save();
}

WorldFile::Loaded WorldFile::load(std::shared_ptr<framework::Processing> processing) {
  Loaded loaded;
  m_Kept.clear();
  // A file found unreadable at open is not tried (and reported) again.
  if (!m_Data->getFileName().empty() && framework::data::mayReplace(m_FileState)) {
    m_FileState = framework::data::loadSavedMap(*m_Data, kWhat, kInstead);
  }
  // Set before the early return, but it only matters in the Read state, the one case where
  // mayBeSaved asks for it.
  m_Loaded = true;
  if (m_FileState != framework::data::SavedMapState::Read) return loaded;
  loaded.read = true;
  const WorldFileValues values = readWorldFileValues(*m_Data);
  loaded.fogEnabled = values.fogEnabled;
  loaded.gameKiloseconds = values.gameKiloseconds;
  LoadedEntityRecords records = loadEntityRecords(m_Data, values.entityCount, processing, *m_Saver);
  loaded.entities = std::move(records.entities);
  // The next saveEntities writes these back; losing them here would delete them from the file.
  m_Kept = std::move(records.kept);
  return loaded;
}

}  // namespace grelk
