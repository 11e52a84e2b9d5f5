#pragma once
// Oil barrels for digging: a dig just below height 0 (strictly between -2
// and 0) in a chunk of the row at height 0 gives a barrel at the dug spot,
// at most one per chunk and per spot while the mission remembers them. It
// remembers the last 101 chunks and spots (not saved: a loaded world starts
// afresh). The chunk loader sends a notice for every edit near height 0
// (neighbours included), so the lists are hashed: a notice costs the same
// however many places are remembered.
//
// Threads: the dug notice comes from the chunk loader; the handler runs on
// "ProcessingWorker".
#include "framework/messages/catalogue/ChunkMessages.h"
#include "game/missions/BaseMission.h"
#include "game/missions/RememberedPlaces.h"

namespace grelk {

class BarrelsMission : public BaseMission {
 public:
  static constexpr const char* kName = "BarrelsMission";
  // A list past this length drops its oldest entry before it takes one.
  static constexpr std::size_t kRemembered = 100;

  explicit BarrelsMission(MissionLinks links = {});
  ~BarrelsMission() override;

  // Nothing is saved.
  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleDigging(const framework::messages::TerrainDugMessage& message);

  // "ProcessingWorker" (tests wait for it first).
  std::size_t getRememberedChunks() const { return m_Chunks.size(); }
  std::size_t getRememberedDigs() const { return m_Digs.size(); }

 private:
  void onInit();

  RememberedPlaces m_Chunks{kRemembered};
  RememberedPlaces m_Digs{kRemembered};
};

}  // namespace grelk
