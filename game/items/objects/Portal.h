#pragma once
// A placed portal (item type 22, scene type 20). Two portals pair up: one
// without a partner asks every portal for one each frame. While paired it
// glows, and the player who stays inside it for 3 seconds is sent to the
// partner. Arrivals are marked so that the arrival portal does not send the
// player straight back; the player must step out first.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "game/items/InventoryEntity.h"
#include "game/items/ItemParts.h"

namespace grelk {

class Portal : public InventoryEntity {
 public:
  // Seconds the player stays inside before being sent on.
  static constexpr double kSecondsToTeleport = 3.0;

  explicit Portal(const framework::Vector4d& position);

  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  void update() override;

  std::shared_ptr<Portal> getPartner() const;
  bool isGlowing() const { return m_Glowing.load(); }
  double getEnteredTime() const { return m_EnteredTime.load(); }
  bool hasJustTeleported() const { return m_JustTeleported.load(); }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void onInit();
  void onStart();
  void onAnswer(const std::shared_ptr<Portal>& answering);
  void askForPartner();
  void watchPlayer(const std::shared_ptr<framework::Entity>& player, const std::shared_ptr<Portal>& partner);
  void showGlow(bool glowing);
  std::shared_ptr<framework::Entity> currentPlayer();

  itemparts::HeldNode m_Node;
  // Entity references are read by save and by other portals' frames too.
  mutable std::mutex m_LinkLock;
  std::shared_ptr<framework::Entity> m_Player;  // guarded by m_LinkLock
  std::weak_ptr<Portal> m_Partner;              // guarded by m_LinkLock
  std::atomic<double> m_EnteredTime{0.0};
  std::atomic<bool> m_JustTeleported{false};
  std::atomic<bool> m_Glowing{false};
};

std::shared_ptr<framework::Entity> createPortalEntity(const framework::Vector4d& position);

}  // namespace grelk
