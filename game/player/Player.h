#pragma once
// The entity the user controls (scene type 2). It carries the player's
// components (assembled in PlayerAssembly.cpp), mirrors the health,
// strength and maximum speed they report, owns its capsule body, casts the
// view ray every frame and keeps the aim state, and reads and writes its own
// file, "player.dat" of the world folder.
//
// Threads: construction, the file and respawn run on the World's thread;
// the init hook and update() on "ProcessingWorker"; the handlers on whoever
// sends to the player (ray replies come from the physics thread, camera
// data from the camera's look handler). Numbers and flags are atomics; the
// vectors, the aimed entity and the aim marker sit behind m_AimLock, which
// is never held while a message is sent, so readers on any thread see
// whole values.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Entity.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/PortalMessages.h"
#include "framework/messages/catalogue/RaycastMessages.h"
#include "framework/messages/catalogue/ToolMessages.h"
#include "game/weapons/tools/ToolHolder.h"

namespace framework {
class Processing;
namespace component {
class Component;
class NodeComponent;
class PhysicsComponent;
}  // namespace component
namespace data {
class DataMap;
}
}  // namespace framework

namespace grelk {

class CameraComponent;
class InventoryComponent;

class Player : public framework::Entity, public ToolHolder {
 public:
  using Vector = framework::Vector4d;
  using ComponentPtr = std::shared_ptr<framework::component::Component>;

  // The health a new player reports before its Health component does.
  static constexpr double kInitialHealth = 8100.0;
  static constexpr int kInventorySlots = 10;
  // Marks the player's own view ray in requests and replies.
  static constexpr std::int32_t kViewRayKind = 1;

  // playerFile: the world folder's "player.dat"; bound now, read by loadPlayerFile.
  Player(const Vector& position, double mass, const std::shared_ptr<framework::Processing>& processing,
         const std::string& playerFile);
  ~Player() override;

  void update() override;
  // The aim marker is no component of ours: it leaves the scene here, so a
  // replaced player leaves no sphere behind.
  void onShutdown() override;

  // Aim state, safe from any thread.
  Vector getAimPoint() const;
  std::shared_ptr<framework::Entity> getAimedEntity() const;
  Vector getViewDirection() const;
  bool isAiming() const { return m_Aiming.load(); }

  double getMaxSpeed() const { return m_MaxSpeed.load(); }
  double getHealth() const { return m_Health.load(); }
  double getHealthMax() const { return m_HealthMax.load(); }
  double getStrength() const { return m_Strength.load(); }
  double getStrengthMax() const { return m_StrengthMax.load(); }
  double getMass() const { return m_Mass.load(); }
  bool isDead() const { return m_Dead.load(); }
  Vector getStartPosition() const { return m_StartPosition; }
  std::shared_ptr<InventoryComponent> getInventory() const;
  std::shared_ptr<framework::component::PhysicsComponent> getBody() const;
  std::shared_ptr<framework::component::NodeComponent> getAimMarker() const;
  std::shared_ptr<CameraComponent> getCamera() const;

  void sendHealthReport();
  void deactivateBody();

  // The player file (World's thread).
  const std::string& getPlayerFilePath() const;
  // Binds another file when the path differs; loadPlayerFile reads it.
  void usePlayerFile(const std::string& path);
  bool loadPlayerFile();
  bool savePlayerFile();

  // Moves (PlayerMoves.cpp).
  void teleport(const Vector& target);
  void respawn();
  void onTeleportToPortal(const TeleportToPortalMessage& message);
  // The drill's edits, as the holder of the tools in its hand.
  void editTerrainAtAimPoint() override;
  void editTerrainAtHitPoint() override;

  // Handlers, public for the senders' tests; subscribed by addComponents.
  void onHealthReport(const framework::messages::HealthReportMessage& message);
  void onStrengthReport(const framework::messages::StrengthReportMessage& message);
  void onMaxSpeedReport(const framework::messages::MaxSpeedMessage& message);
  void onRaycastResult(const framework::messages::RaycastResultMessage& message);
  void onCameraData(const framework::messages::CameraDataMessage& message);
  void onShowAimMarker(const framework::messages::ShowAimMarkerMessage& message);
  void onHideAimMarker(const framework::messages::HideAimMarkerMessage& message);
  void onAimedEntity(const framework::messages::AimedEntityMessage& message);

 private:
  struct AimState {
    Vector aimPoint;
    Vector cameraEye;
    Vector viewDirection{0.0, 0.0, 1.0, 0.0};
    Vector cameraTarget{0.0, 0.0, 1.0, 0.0};
    std::weak_ptr<framework::Entity> aimedEntity;
  };

  // The init hook: every component, then the subscriptions.
  void addComponents();
  void subscribe();
  void createBody();
  void setUpBody();
  bool checkDeath();
  void castViewRay();
  AimState readAim() const;
  std::shared_ptr<framework::component::NodeComponent> createAimMarker();
  bool readOwnKeys(const framework::data::DataMap& file, Vector& position, double& mass) const;

  std::shared_ptr<framework::data::DataMap> m_PlayerFile;
  std::atomic<double> m_Mass;
  std::atomic<double> m_Health{kInitialHealth};
  std::atomic<double> m_HealthMax;
  std::atomic<double> m_StrengthMax{2.0};
  std::atomic<double> m_Strength{1.0};
  std::atomic<double> m_MaxSpeed{0.0};
  std::atomic<bool> m_Aiming{false};
  std::atomic<bool> m_Dead{false};
  std::atomic<bool> m_BodyCreated{false};
  bool m_BodySetUp = false;  // "ProcessingWorker" only
  const Vector m_StartPosition;

  mutable std::mutex m_AimLock;
  AimState m_Aim;
  std::shared_ptr<framework::component::NodeComponent> m_AimMarker;

  // Set by the init hook and the file (and read by the World's thread).
  mutable std::mutex m_PartsLock;
  std::shared_ptr<InventoryComponent> m_Inventory;
  std::shared_ptr<CameraComponent> m_Camera;
  std::shared_ptr<framework::component::PhysicsComponent> m_Body;
};

}  // namespace grelk
