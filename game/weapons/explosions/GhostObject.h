#pragma once
// The invisible static sphere a blast leaves for a moment: whatever touches
// it takes the physics layer's extra damage for ghost spheres. It removes
// itself once more than 500 ms of the program clock have passed.
#include <atomic>
#include <memory>

#include "framework/Entity.h"

namespace grelk {

class GhostObject : public framework::Entity {
 public:
  GhostObject(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
              const double& radius);

  void update() override;

  double getRadius() const { return m_Radius; }
  bool hasEnded() const { return m_Ended.load(); }

 private:
  void onInit();

  const double m_Radius;
  const double m_CreationTime;
  std::atomic<bool> m_Ended{false};
};

}  // namespace grelk
