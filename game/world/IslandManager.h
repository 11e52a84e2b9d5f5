#pragma once
// The islands of the running world and their file "islands.dat".
//
//   chunk generation --getIslandForChunk--> existing island, or a new one
//                                           (created, kept, added to the
//                                           processing: exactly one entity
//                                           per middle)
//   game start ------load--> islands of the file join the processing
//   world save ------save--> every island's keys, then the file
//   game end --------removeAllIslands / removeIsland--> islands leave the
//                                           processing and the manager
//
// Which island a chunk belongs to: chunk columns form a row of sixteen
// numbered islands along +x (islandMiddleFor); outside the row's zones small
// random islands lie where the noise says so (hasRandomIslandAt).
//
// Threads: the chunk helper's worker asks for islands while the World thread
// loads and saves; the map is guarded by the manager's lock. Island code
// (processing adds, file writes) never runs under it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/math/ChunkCoordinates.h"
#include "game/world/IslandLinks.h"

namespace framework {
class Processing;
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

using framework::ChunkIndex;
using framework::Vector4d;

class GridChunkMarchingCubes;
class Island;

// Whether a random island lies in the chunk (levels -2 to 2, where the
// one-octave noise at 0.03 over the chunk corner is below -0.8).
bool hasRandomIslandAt(const ChunkIndex& index);
// The middle of the random island of a chunk: (8x + 3.5, 0, 8z + 3.5, 0).
Vector4d randomIslandCentre(const ChunkIndex& index);

class IslandManager {
 public:
  using IslandPtr = std::shared_ptr<Island>;
  // Middles compare by x, then y, then z.
  struct MiddleLess {
    bool operator()(const Vector4d& a, const Vector4d& b) const;
  };
  using IslandMap = std::map<Vector4d, IslandPtr, MiddleLess>;
  struct MiddleAndSize {
    Vector4d middle;
    int size = 0;
  };

  static constexpr const char* kFileName = "islands.dat";

  // The world's islands file, the processing, and the links (an empty
  // links pointer gives GameIslandLinks over the number table). The file is
  // read now when it exists; a damaged one is set aside as ".bad" and the
  // world starts without it.
  IslandManager(const std::string& filePath, const std::shared_ptr<framework::Processing>& processing,
                const std::shared_ptr<IslandLinks>& links = nullptr);
  virtual ~IslandManager();
  IslandManager(const IslandManager&) = delete;
  IslandManager& operator=(const IslandManager&) = delete;

  // Adds the file's islands to the world; false when there was nothing to
  // load or the file was damaged (then set aside as ".bad").
  bool load();
  // Writes every island to the file; false (logged) when it failed.
  bool save();

  // The island of a chunk (empty for no chunk). A random-island chunk (the
  // chunk's own flag) gets its random island, created when needed.
  IslandPtr getIslandForChunk(const std::shared_ptr<GridChunkMarchingCubes>& chunk);
  IslandPtr getIslandForChunk(const ChunkIndex& index, bool randomIslandChunk);
  // For callers that hold only the index: a chunk outside the fixed zones
  // with a random island there is a random-island chunk.
  IslandPtr getIslandForChunkIndex(const ChunkIndex& index);
  IslandPtr findRandomIslandAt(const ChunkIndex& index) const;
  // The island under the middle: the existing one, or a new one that is
  // kept and added to the processing.
  IslandPtr createIsland(int size, bool random, const Vector4d& middle);
  IslandPtr findIsland(const Vector4d& middle) const;
  std::vector<IslandPtr> getIslands() const;

  // The grid drops a chunk: its island forgets the chunk and, with its last
  // meshed chunk gone, leaves the processing (it stays here and is saved;
  // the chunk's next generation finds it again).
  void onChunkDropped(GridChunkMarchingCubes& chunk);

  // Takes an island out of the manager and out of the processing. False
  // when no island has that middle.
  bool removeIsland(const Vector4d& middle);
  // The same for every island.
  void removeAllIslands();

  // The numbered island of a chunk column by the row rule.
  static MiddleAndSize islandMiddleFor(std::int32_t column);
  static IslandNumberTable buildIslandTable();
  std::int32_t getNumberForColumn(std::int32_t column) const;
  const IslandNumberTable& getNumberTable() const { return m_NumberTable; }

  const std::shared_ptr<IslandLinks>& getLinks() const { return m_Links; }
  // The links as the game's kind, for plugging in the spawn finder, the
  // surface query and the sound maker; empty when other links were given.
  std::shared_ptr<GameIslandLinks> getGameLinks() const;
  std::shared_ptr<framework::data::DataMap> getIslandsFile() const { return m_IslandsFile; }

 private:
  void setFileAside(const std::string& reason);

  const IslandNumberTable m_NumberTable;
  std::shared_ptr<framework::Processing> m_Processing;
  std::shared_ptr<IslandLinks> m_Links;
  std::shared_ptr<framework::data::DataMap> m_IslandsFile;
  mutable std::mutex m_Lock;  // guards m_Islands
  IslandMap m_Islands;
};

}  // namespace grelk
