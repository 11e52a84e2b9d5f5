#pragma once
// What a chunk needs of the running world beyond its own entity: file
// paths, the game state, the islands, the entity records of its ".dm" file
// and two notices to the grid and the World. The grid provides it; tests
// provide their own.
#include <list>
#include <memory>
#include <string>

#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/math/ChunkCoordinates.h"
#include "game/saving/EntityRecordFile.h"

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

class ChunkIsland;

class ChunkWorld {
 public:
  using EntityList = std::list<std::shared_ptr<framework::Entity>>;

  virtual ~ChunkWorld() = default;

  // "<world folder><x>_<y>_<z>.chunk"; the entity file adds ".dm".
  virtual std::string getChunkFilePath(const ChunkIndex& index) const = 0;
  // Chunk loading and generation stop while the game is paused.
  virtual bool isPaused() const = 0;
  // The player's position; false when there is no player.
  virtual bool getPlayerPosition(Vector4d& out) const = 0;

  // The island a chunk belongs to (a random island is created when one lies
  // there); may be empty.
  virtual std::shared_ptr<ChunkIsland> getIslandForChunk(const ChunkIndex& index) = 0;
  // Whether a random island lies at a chunk outside the fixed island zones.
  virtual bool isRandomIslandAt(const ChunkIndex& index) = 0;

  // Writes "NumEntities" and one record per entity under "Entity_%i" to the
  // data-map file (replacing it), the kept records after them; false when it
  // could not be written.
  virtual bool saveChunkEntities(const std::string& path, const EntityList& entities,
                                 const KeptEntityRecords& kept) = 0;
  // The records of the data-map file (none when it is missing or damaged):
  // the entities, created for the processing but not yet added to it, and
  // the records that made none, which the chunk carries to its next save.
  virtual LoadedEntityRecords loadChunkEntities(const std::string& path,
                                                const std::shared_ptr<framework::Processing>& processing) = 0;

  // After a crater: refresh the levels of detail around the player.
  virtual void updateChunksAroundPlayer() = 0;
  // One chunk meshing pass done (the World's counter).
  virtual void countChunkUpdate() = 0;
};

}  // namespace grelk
