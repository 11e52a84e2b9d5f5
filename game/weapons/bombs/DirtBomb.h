#pragma once
// The dirt bomb item (item type 4): walking robots make it, the player
// holds, drops, throws, picks up and stores it. It explodes when it takes
// damage after being thrown, or when its health runs out; never while
// stored. It ages after 100 s (another look, scene type 0) and is gone at
// 102 s.
//
// One physics sphere at a time: a drop or a throw takes the body made
// before off the entity before adding the new one.
//
// Threads: hooks on the processing worker; the handlers run on the thread
// that sends (health reports from the physics thread). The body and node
// sit behind a small lock; the flags are atomics; only the first explosion
// counts.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/InventoryEntity.h"
#include "game/items/DeathLatch.h"
#include "game/items/ExplosionTypes.h"

namespace framework {
class Material;
namespace component {
class PhysicsComponent;
}
}  // namespace framework

namespace grelk {

class BombInventory : public InventoryEntity {
 public:
  static constexpr double kPickableRadiusFactor = 0.8;
  static constexpr double kThrownRadiusFactor = 1.25;

  BombInventory(const framework::Vector4d& position, const framework::Vector4d& scale,
                const framework::Vector4d& body, std::shared_ptr<framework::Model> model);
  ~BombInventory() override;

  void throwBomb(const framework::messages::ThrownMessage& message);
  void handleHealth(const framework::messages::HealthReportMessage& message);
  void makePickable();
  void handleAged(const framework::messages::OldAgeMessage& message);
  void handleStored(const TakenIntoInventoryMessage& message);

  // The radius of the blast: the node scale's y times 4.
  double explosionRadius() const { return m_Scale.y * 4.0; }
  // The sphere a drop (0.8) or a throw (1.25) gives it.
  double bodyRadius(double factor) const { return m_Body.x * factor; }
  double bodyMass() const { return m_Body.y * 100.0; }

  bool isThrown() const { return m_Thrown.load(); }
  bool isStored() const { return m_Stored.load(); }
  bool hasExploded() const { return m_Death.hasEnded(); }
  std::shared_ptr<framework::component::PhysicsComponent> getPhysics() const;

 private:
  void onInit();
  void onStart();
  void createPhysics(double factor, const framework::Vector4d& offset);
  void explode();

  const framework::Vector4d m_Scale;
  const framework::Vector4d m_Body;
  mutable std::mutex m_PartsLock;  // the node and the body
  NodePtr m_Node;
  std::shared_ptr<framework::component::PhysicsComponent> m_Physics;
  std::atomic<bool> m_Thrown{false};
  std::shared_ptr<framework::Material> m_Material;
  ExplosionTypePtr m_ExplosionType;
  std::atomic<bool> m_Stored{false};
  DeathLatch m_Death;
};

// A robot's dirt bomb: scale 0.2, body 0.6 (blast radius 0.8).
std::shared_ptr<BombInventory> createBombInventory(const framework::Vector4d& position);
// The item registry's dirt bomb: scale 0.35, body 0.6 (blast radius 1.4).
std::shared_ptr<framework::Entity> createBombInventoryItem(const framework::Vector4d& position);

}  // namespace grelk
