#pragma once
// The spherical bomb a creature throws: a sphere node and body, health and
// a sound. Its start hook launches it at five times its launch vector; the
// first health report (its first damage, or a heal) blows it up into an
// explosion of twice its size. Never saved, never picked up.
//
// Threads: hooks on the processing worker; health reports from the physics
// thread as well. Only the first report explodes it.
#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/scene/NodeFactory.h"
#include "game/items/DeathLatch.h"
#include "game/items/ExplosionTypes.h"

namespace framework {
class Material;
}

namespace grelk {

// The sizes of a bomb's parts, from its size.
struct BombDimensions {
  double nodeRadius;
  float physicsRadius;
  float mass;
  double explosionRadius;
};
BombDimensions bombDimensions(double size);

class Bomb : public framework::Entity {
 public:
  Bomb(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
       const double& size, const framework::Vector4d& launch);
  ~Bomb() override;

  void explode(const framework::messages::HealthReportMessage& message);

  double getSize() const { return m_Size; }
  bool hasExploded() const { return m_Death.hasEnded(); }

 private:
  void onInit();
  void onStart();

  const double m_Size;
  NodePtr m_Node;
  std::shared_ptr<framework::Material> m_Material;
  ExplosionTypePtr m_ExplosionType;
  const framework::Vector4d m_Launch;
  DeathLatch m_Death;
};

}  // namespace grelk
