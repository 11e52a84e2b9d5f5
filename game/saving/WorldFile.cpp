#include "game/saving/WorldFile.h"

#include <cstdint>

#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/data/DataMap.h"
#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"
#include "game/saving/WorldFileValues.h"

namespace grelk {

namespace {

constexpr const char* kNumEntities = "NumEntities";

}  // namespace

WorldFile::WorldFile(std::shared_ptr<const EntityKinds> kinds)
    : m_Data(std::make_shared<framework::data::DataMap>()),
      m_Saver(std::make_unique<WorldSave>(true, std::move(kinds))) {}

WorldFile::~WorldFile() = default;

void WorldFile::open(const std::string& path) {
  m_Data = std::make_shared<framework::data::DataMap>(path);
  if (m_Data->getLoadResult() == framework::data::DataMap::LoadResult::Damaged) {
    GRELK_ERROR("The world file " << path << " is damaged; the world starts without it");
    m_Data->setDamagedFileAside();
    m_Data->clear();
  }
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
    m_Saver->saveEntity(entityRecordPrefix(index), entity, m_Data);
    ++index;
  }
  m_Data->set(kNumEntities, index);
  return index;
}

bool WorldFile::save(const EntityList& entities, const IsMission& isMission, bool fogEnabled, float gameKiloseconds,
                     const framework::Vector4d& playerPosition) {
  WorldFileValues values;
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
  if (m_Data->getFileName().empty() || !m_Data->load()) {
    if (m_Data->getLoadResult() == framework::data::DataMap::LoadResult::Damaged) {
      GRELK_ERROR("The world file " << m_Data->getFileName() << " is damaged; the world goes on without it");
      m_Data->setDamagedFileAside();
      m_Data->clear();
    }
    return loaded;
  }
  loaded.read = true;
  const WorldFileValues values = readWorldFileValues(*m_Data);
  loaded.fogEnabled = values.fogEnabled;
  loaded.gameKiloseconds = values.gameKiloseconds;
  loaded.entities = loadEntityRecords(m_Data, values.entityCount, processing, *m_Saver);
  return loaded;
}

}  // namespace grelk
