#pragma once
// Marker: the entity (a thrown bomb, a weapon, a tool) belongs to the
// player, so damage it deals earns the player experience. The
// experience-for-damage behaviour looks for it by type and takes it off once
// it has paid.
//
// Taking the mark is one atomic step: the removal from the entity waits for
// the end of its next frame, and several hits of one bomb (physics substeps,
// two enemies in one blast) arrive before that, so the mark says itself
// whether it has been spent.
#include <atomic>
#include <memory>

#include "framework/AI.h"

namespace framework::component {

class PlayerIsOwnerComponent : public AI {
 public:
  PlayerIsOwnerComponent() = default;
  explicit PlayerIsOwnerComponent(const std::shared_ptr<Entity>& owner) : AI(owner) {}

  // True for the first caller only: that caller's damage counts.
  bool take() { return !m_Taken.exchange(true); }
  bool isTaken() const { return m_Taken.load(); }

 private:
  std::atomic<bool> m_Taken{false};
};

}  // namespace framework::component
