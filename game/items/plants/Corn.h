#pragma once
// A small thrown projectile: a sphere launched once that flies under the
// physics and is gone at its first damage (what it hits is damaged, or not,
// by the physics' collision rules) or after about eleven seconds. Its kind
// is its scene type; kind 22 (a blue bomb) flies in its own collision group
// and, when hit, leaves a blue-fire explosion of radius size + 1.
// Never saved.
#include <memory>

#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "game/items/ItemParts.h"
#include "game/items/DeathLatch.h"

namespace framework {
class Material;
}

namespace grelk {

class Corn : public framework::Entity {
 public:
  // Whole seconds a corn that hits nothing stays longer than.
  static constexpr std::int32_t kLifetime = 10;
  static constexpr double kMass = 50.0;

  Corn(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
       const double& launchFactor, const framework::Vector4d& launchDirection,
       const std::shared_ptr<framework::Material>& material, const double& size, const int& kind);

  void update() override;
  void onHealthReport(const framework::messages::HealthReportMessage& message);

  // The body's radius: 0.2 for small corn, three times the size from 0.2 on.
  static double bodyRadius(double size);
  double getCreated() const { return m_Created; }
  NodePtr getNode() const { return m_Node.get(); }

 private:
  void addComponents();
  void onStarted();

  const double m_Created;
  const double m_LaunchFactor;
  itemparts::HeldNode m_Node;
  const std::shared_ptr<framework::Material> m_Material;
  const double m_Size;
  const int m_Kind;
  const framework::Vector4d m_LaunchDirection;
  DeathLatch m_Death;
};

}  // namespace grelk
