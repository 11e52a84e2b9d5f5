#pragma once
// One floating island (scene type 15): its middle, size and number, three
// random shape parameters, and the positions it collects during play.
//
//   chunk generation --generateIslandDensity--> the island's shape fills the
//                                              chunk's 729 samples
//   chunk meshed -----onChunkMeshed--> chunk position kept; spawn finder
//                                      asked; a found place is kept and
//                                      announced with message 212
//   entity announced --addRenewPoint--> renew point kept, 1 experience point
//                                      (at most mostRenewPoints(size); the
//                                      mesher's look-ups go through a grid of
//                                      cells, RenewPoints.h)
//   chunk dropped ----onChunkDropped--> the last one takes the island out of
//                                      the processing (it stays with the
//                                      manager and is still saved)
//
// Threads: the shapes read only fields fixed before the island joins the
// world (middle, size, random flag, parameters; the number is atomic) and
// run on any thread. The position lists are touched from the chunk helper's
// worker, the World thread and the processing worker; each operation takes
// the island's own lock, so every one sees a whole list.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/Entity.h"
#include "game/entities/SceneType.h"
#include "game/world/ChunkIsland.h"
#include "game/world/IslandRecord.h"
#include "game/world/RenewPoints.h"

namespace framework::data {
class DataMap;
}

namespace grelk {

class GridChunkMarchingCubes;
class IslandLinks;

class Island : public framework::Entity, public ChunkIsland {
 public:
  using DataMapPtr = std::shared_ptr<framework::data::DataMap>;
  using PositionList = std::vector<Vector4d>;

  static constexpr unsigned kSceneType = ISLAND;
  static constexpr std::int32_t kLastIslandNumber = 16;
  static constexpr std::int32_t kNoNumber = -1;
  static constexpr int kRandomIslandSize = grelk::kRandomIslandSize;
  // Objects of this size are placed on spawn positions.
  static constexpr double kSpawnObjectSize = 1.0;
  // Meshed chunks below this height get no spawn position.
  static constexpr double kLowestSpawnChunk = -5.0;

  // Draws the three shape parameters (in the order octaves, persistence,
  // scale) from the thread's random generator and works out the number. Without links the island
  // uses the standard number table and has no spawn finder, surface query,
  // player or sound.
  Island(const Vector4d& middle, int size, const std::shared_ptr<framework::Processing>& processing, bool random,
         const std::shared_ptr<IslandLinks>& links = nullptr);
  ~Island() override;

  // The init hook: number, sound component, saved components, scene type.
  void onAddedToWorld();

  // Writes the island's keys under the prefix (the manager writes the file).
  bool save(const std::string& prefix, DataMapPtr& map) override;
  // The island's keys as they go into the file.
  IslandRecord makeRecord() const;
  // A new island from a record read out of the islands file (IslandRecord.h);
  // parameters the record lacks keep the freshly drawn ones. The island's
  // component entries are copied out of the file now.
  static std::shared_ptr<Island> fromRecord(const IslandRecord& record, const framework::data::DataMap& file,
                                            const std::shared_ptr<framework::Processing>& processing,
                                            const std::shared_ptr<IslandLinks>& links = nullptr);

  // Queries.
  Vector4d getMiddlePosition() const override { return m_Middle; }
  Vector4d getSizeVector() const;
  int getSize() const { return m_Size; }
  int getIslandNumber() const override { return m_Number.load(); }
  bool isRandomIsland() const override { return m_Random; }
  bool isLastIsland() const { return getIslandNumber() == kLastIslandNumber; }
  double getRandomOctaves() const { return m_RandomOctaves; }
  double getPersistence() const { return m_Persistence; }
  double getScale() const { return m_Scale; }
  // Each ignores 0 and values no shape can use (see IslandShapes.h); only
  // before the island generates terrain.
  void setRandomOctaves(double value);
  void setPersistence(double value);
  void setScale(double value);

  // Terrain.
  void generateIslandDensity(DensityLayer& layer) const override;

  // Spawn positions.
  void onChunkMeshed(GridChunkMarchingCubes& chunk) override;
  // The spawn finder's answer for one meshed chunk (any thread): a found
  // position is kept and message 212 names the island on the processing.
  void onSpawnPositionFound(const Vector4d& position);
  Vector4d takeSpawnPosition();
  Vector4d takeSpawnPositionNear(const Vector4d& position);
  Vector4d takeSpawnPositionNearCenter();
  Vector4d getSpawnPositionNearCenter();
  PositionList getSpawnPositions() const;

  // Renew points.
  void addRenewPoint(const std::shared_ptr<framework::Entity>& entity);
  double getRenewFactor(double innerSquared, double outerSquared, const Vector4d& position) const override;
  bool isNearRenewPoint1(const Vector4d& position) const override;
  bool isNearRenewPoint3(const Vector4d& position) const override;
  bool isRenewPoint(const Vector4d& position) const;
  PositionList getRenewPoints() const;

  // Chunk positions (corners of the island's meshed chunks).
  bool hasChunkPosition(const Vector4d& position) const;
  bool hasChunkAt(const Vector4d& position) const;
  PositionList getChunkPositions() const;
  // A chunk of the island was dropped. When none is left, message 47 goes
  // to the island's own dispatcher and the island leaves the processing
  // (once; it stays with the manager).
  void onChunkDropped(GridChunkMarchingCubes& chunk);
  void onChunkDropped(const Vector4d& chunkCorner);
  // Takes the island out of its processing, once; later calls do nothing.
  void leaveProcessing();
  bool hasLeftProcessing() const { return m_LeftProcessing.load(); }

 private:
  std::int32_t numberFromTable() const;

  const Vector4d m_Middle;
  const int m_Size;
  const bool m_Random;
  double m_RandomOctaves = 1.0;
  double m_Persistence = 10.0;
  double m_Scale = 0.02;
  std::atomic<std::int32_t> m_Number{kNoNumber};
  std::shared_ptr<IslandLinks> m_Links;
  // Set by load: this island's component entries, copied out of the
  // islands file on the loading thread, since the file is written by the
  // manager's saves while the components load on the processing thread.
  std::shared_ptr<framework::data::DataMap> m_SavedComponents;

  mutable std::mutex m_ListLock;  // guards the three lists
  PositionList m_SpawnPositions;
  RenewPoints m_RenewPoints;
  PositionList m_ChunkPositions;
  std::atomic<bool> m_LeftProcessing{false};
};

}  // namespace grelk
