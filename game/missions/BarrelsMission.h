#pragma once
// Oil barrels for digging: a dig just below height 0 (strictly between -2
// and 0) in a chunk of the row at height 0 gives a barrel at the dug spot,
// at most one per chunk and per spot while the mission remembers them. It
// remembers the last 101 chunks and spots (not saved: a loaded world starts
// afresh).
//
// Threads: the dug notice comes from the chunk loader; the handler runs on
// "ProcessingWorker".
#include <deque>

#include "framework/messages/catalogue/ChunkMessages.h"
#include "game/missions/BaseMission.h"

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

  std::deque<framework::Vector4d> m_Chunks;
  std::deque<framework::Vector4d> m_Digs;
};

}  // namespace grelk
