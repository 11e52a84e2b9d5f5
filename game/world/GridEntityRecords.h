#pragma once
// The ".dm" entity files of chunks, read and written as entity record lists
// (EntityRecordFile.h) with a chunk file's saver: the grid's default
// ChunkEntityRecords.
#include <memory>

#include "game/world/Grid.h"

namespace grelk {

class EntityRecordClasses;

// classes: the item and creature classes; null uses the installed ones.
ChunkEntityRecords chunkEntityRecordFiles(std::shared_ptr<EntityRecordClasses> classes = nullptr);

}  // namespace grelk
