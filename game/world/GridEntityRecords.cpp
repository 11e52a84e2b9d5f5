#include "game/world/GridEntityRecords.h"

#include "game/world/EntityRecord.h"
#include "game/world/EntityRecordFile.h"

namespace grelk {

ChunkEntityRecords chunkEntityRecordFiles(std::shared_ptr<EntityRecordClasses> classes) {
  // A chunk file's saver: entities that belong to the world file are not
  // written into chunk files.
  auto saver = std::make_shared<const WorldSave>(false, std::move(classes));
  ChunkEntityRecords records;
  records.save = [saver](const std::string& path, const ChunkWorld::EntityList& entities,
                         const KeptEntityRecords& kept) { return saveEntityRecordFile(path, entities, *saver, kept); };
  records.load = [saver](const std::string& path, const std::shared_ptr<framework::Processing>& processing) {
    return loadEntityRecordFile(path, processing, *saver);
  };
  return records;
}

}  // namespace grelk
