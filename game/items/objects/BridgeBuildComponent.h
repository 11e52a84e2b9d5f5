#pragma once
// The player's bridge builder: the first two posts that announce themselves
// become the start and the end of a bridge. It then orders the bridge (66,
// with bridgeSegmentDistance as its density), removes both posts and starts
// over, so a third post becomes the next start. Nothing is saved: a start
// set before the game is saved is forgotten.
#include <memory>
#include <mutex>

#include "framework/Component.h"
#include "framework/math/GrelkVector.h"

namespace grelk {

class BridgeStartSetMessage;

class BridgeBuildComponent : public framework::component::Component {
 public:
  struct End {
    bool set = false;
    framework::Vector4d position;
    std::shared_ptr<framework::Entity> entity;
  };

  BridgeBuildComponent() = default;

  void init() override;
  void handleBridgeStartSet(const BridgeStartSetMessage& message);
  // Orders the bridge once both ends are set.
  void tryBuild();

  End getEndA() const;
  End getEndB() const;

 private:
  // The ends change under the lock; the order and the removals go out
  // after it is released.
  mutable std::mutex m_EndsLock;
  End m_EndA;  // guarded by m_EndsLock
  End m_EndB;  // guarded by m_EndsLock
};

}  // namespace grelk
