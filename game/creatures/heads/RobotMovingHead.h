#pragma once
// The stationary robot head (scene type 200): a body block carrying a head
// block on a cone-twist neck. It watches for the player within 20 units,
// turns its bodies towards the player and throws corn at it (the standard
// detect, attack and corn-thrower components do the work); when its health
// is gone it explodes once and falls apart into three metal building
// pieces, and the player is paid its experience. One size scales it all
// (RobotHeadDimensions.h); it is saved under "Size".
//
// Threads: the hooks, onShutdown and both handlers run on "ProcessingWorker"
// (the handlers are bound there: health reports come from the physics
// thread too). The links to nodes, bodies and the neck are read by getters
// from other threads, so they sit behind a small lock; the size is atomic.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/Entity.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/QuarryWatch.h"
#include "game/items/DeathLatch.h"

namespace framework {
namespace component {
class NodeComponent;
class PhysicsComponent;
}  // namespace component
namespace bullet {
class BulletConstraint;
}
}  // namespace framework

namespace grelk {

class RobotMovingHead : public framework::Entity {
 public:
  static constexpr double kHealth = 25.0;
  static constexpr double kDetectRadius = 20.0;
  static constexpr std::int32_t kExperience = 10;

  RobotMovingHead(const framework::Vector4d& position, const double& size);
  ~RobotMovingHead() override;

  // "Size" below the prefix.
  bool save(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  // A stored size that is missing keeps the size; one that is not a finite
  // number above zero is refused with a "[warn ] " line and keeps it too.
  bool load(const std::string& prefix, std::shared_ptr<framework::data::DataMap>& map) override;
  void onShutdown() override;
  // A head made before the player (or whose player a loaded game replaced)
  // gets its detector and attack anew once a player is there.
  void update() override;

  void handleFullHealthMessage(const framework::messages::HealthReportMessage& message);
  void handleDetectedMessage(const framework::messages::DetectedMessage& message);

  double getSize() const { return m_Size.load(); }
  bool hasExploded() const { return m_Death.hasEnded(); }
  std::shared_ptr<framework::component::PhysicsComponent> getBaseBody() const;
  std::shared_ptr<framework::component::PhysicsComponent> getHeadBody() const;
  std::shared_ptr<framework::bullet::BulletConstraint> getNeck() const;

 private:
  void onInitHook();
  void onStartHook();
  void createNodes();
  void createBodies();
  void createNeckConstraint();
  void explode();
  // The detector and the attack of the player, added, the player watched.
  void addWatchers(const std::shared_ptr<framework::Entity>& player);
  template <class M>
  void connectOnWorker(void (RobotMovingHead::*handler)(const M&));

  mutable std::mutex m_LinkLock;  // the five links below
  std::shared_ptr<framework::component::NodeComponent> m_BaseNode;
  std::shared_ptr<framework::component::NodeComponent> m_HeadNode;
  std::shared_ptr<framework::component::PhysicsComponent> m_BaseBody;
  std::shared_ptr<framework::component::PhysicsComponent> m_HeadBody;
  std::shared_ptr<framework::bullet::BulletConstraint> m_Neck;
  std::atomic<double> m_Size;
  DeathLatch m_Death;
  // "ProcessingWorker" only: the init hook and update.
  std::shared_ptr<framework::component::Component> m_Detect;
  std::shared_ptr<framework::component::Component> m_Attack;
  QuarryWatch m_PlayerWatch;
};

// A robot head of size 1.0, not yet in any processing (the world loader
// then loads its saved size).
std::shared_ptr<framework::Entity> createRobotMovingHead(const framework::Vector4d& position);

}  // namespace grelk
