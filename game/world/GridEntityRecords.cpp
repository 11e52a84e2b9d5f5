#include "game/world/GridEntityRecords.h"

#include "game/saving/EntityRecord.h"
#include "game/saving/EntityRecordFile.h"

namespace grelk {

ChunkEntityRecords chunkEntityRecordFiles(std::shared_ptr<const EntityKinds> kinds) {
  // A chunk file's saver: entities that belong to the world file are not
  // written into chunk files.
  auto saver = std::make_shared<const WorldSave>(false, std::move(kinds));
  ChunkEntityRecords records;
  records.save = [saver](const std::string& path, const ChunkWorld::EntityList& entities,
                         const KeptEntityRecords& kept) { return saveEntityRecordFile(path, entities, *saver, kept); };
  records.load = [saver](const std::string& path, const std::shared_ptr<framework::Processing>& processing) {
    return loadEntityRecordFile(path, processing, *saver);
  };
  return records;
}

}  // namespace grelk
