#pragma once
// Furnishes the start island (number 1) once per world: a door of three
// planks at one of four sides, a spiral tunnel dug up from it, up to two
// buddies, three metal trees, three wooden boxes and a storehouse stocked
// with building material and saplings. Five saved flags remember which
// groups exist; the door's side and place are saved too, so a loaded world
// digs its tunnel at the door it has.
//
//   212 island 1 ──> door (once) ─> buddies (once a position is free)
//                    ─> one metal tree per message until three ─> boxes
//                    ─> storehouse (once, filled when it is in)
//                    ─> tunnel: dug again only when more of its chunks
//                       are meshed (a dig reaches loaded chunks only)
//   212 island 2 ──> second island seen
//
// Threads: the handler runs on "ProcessingWorker"; the flags are atomics
// and the door sits behind a small lock, since the World's worker saves.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/messages/catalogue/IslandMessages.h"
#include "game/missions/BaseMission.h"

namespace grelk {

class Island;

class StartObjectsMission : public BaseMission {
 public:
  static constexpr const char* kName = "StartObjectsMission";
  static const framework::Vector4d kStoreHousePosition;  // (16, -3.2, -1)

  explicit StartObjectsMission(MissionLinks links = {});
  ~StartObjectsMission() override;

  bool saveMission(const std::string& prefix, MapPtr& map) override;
  bool loadMission(const std::string& prefix, MapPtr& map) override;

  void handleIslandCreated(const framework::messages::IslandPlacedMessage& message);

  // One dig of the tunnel: where and how wide.
  struct TunnelDig {
    framework::Vector4d centre;
    double radius;
  };
  // The spiral from the door upwards (about 75 digs from y = -3).
  static std::vector<TunnelDig> tunnelDigs(const framework::Vector4d& door, std::int32_t side);

  // For tests and the log.
  bool isDoorCreated() const { return m_DoorCreated.load(); }
  bool areBuddiesCreated() const { return m_BuddiesCreated.load(); }
  bool areTreesCreated() const { return m_TreesCreated.load(); }
  bool areBoxesCreated() const { return m_BoxesCreated.load(); }
  bool isStoreHouseCreated() const { return m_StoreHouseCreated.load(); }
  std::int32_t getDoorSide() const;
  framework::Vector4d getDoorPosition() const;
  // How many times the tunnel has been dug, and how many of its chunks
  // were meshed at the last dig: each dig follows more meshed chunks.
  int getTunnelDigCount() const { return m_TunnelDigCount.load(); }
  std::size_t getTunnelChunksDug() const { return m_TunnelChunksDug.load(); }

 private:
  void onInit();
  void createDoor();
  void digTunnel(Island& island);
  void createBuddies(Island& island);
  void createMetalTree(Island& island);
  void createBoxes();
  void createStoreHouse();
  void turnDoorPlank(const EntityPtr& plank);
  void fillStoreHouse(const EntityPtr& storehouse);
  // The door's side and place, then the tunnel's chunks (lock held).
  void setDoor(std::int32_t side, const framework::Vector4d& position);

  // "ProcessingWorker" only.
  std::shared_ptr<Island> m_Island;
  int m_TreeCount = 0;

  std::atomic<bool> m_BuddiesCreated{false};
  std::atomic<bool> m_DoorCreated{false};
  std::atomic<bool> m_BoxesCreated{false};
  std::atomic<bool> m_StoreHouseCreated{false};
  std::atomic<bool> m_SecondIslandSeen{false};
  std::atomic<bool> m_TreesCreated{false};
  std::atomic<int> m_TunnelDigCount{0};
  std::atomic<std::size_t> m_TunnelChunksDug{0};

  mutable std::mutex m_DoorLock;
  std::int32_t m_DoorSide = 0;  // 1 to 4 once known
  framework::Vector4d m_DoorPosition;
  // Corners of the chunks the tunnel's digs reach.
  std::vector<framework::Vector4d> m_TunnelChunks;
};

}  // namespace grelk
