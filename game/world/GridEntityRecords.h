#pragma once
// The ".dm" entity files of chunks, read and written as entity record lists
// (EntityRecordFile.h) with a chunk file's saver: the grid's default
// ChunkEntityRecords.
#include <memory>

#include "game/world/Grid.h"

namespace grelk {

class EntityKinds;

// kinds: the registry of entity kinds; null uses the installed one.
ChunkEntityRecords chunkEntityRecordFiles(std::shared_ptr<const EntityKinds> kinds = nullptr);

}  // namespace grelk
