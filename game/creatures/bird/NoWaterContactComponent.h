#pragma once
// Keeps a flier off the water: on each ray request of its owner (116:
// position, length) it looks for the ground ahead, 2 x length along its
// facing and lowered by its height offset, and when the ground found there
// lies at -5 or lower (the sea) it turns its owner 60 degrees about the
// vertical (AddRotateMessage, 102). No ground found turns nothing.
//
// The ground is asked of the chunk loader asynchronously (by default the
// spawn factory's postToChunk, which searches on "GridChunkHelper" and
// answers there): the handler never waits for the chunk worker, which may
// itself be waiting for "ProcessingWorker". One question is out at a time;
// ray requests that come while it is unanswered are not asked again.
//
// The facing follows the owner's orientation (140): (1, 0, 0) turned by the
// orientation angles, in degrees.
//
// Threads: both handlers are bound to "ProcessingWorker"; the answer comes
// on the chunk worker, holds the component weakly and only sends the turn.
#include <atomic>
#include <functional>
#include <memory>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace grelk {

class NoWaterContactComponent : public framework::component::AI {
 public:
  // The ground's surface point below the probe, or the zero vector for none.
  using GroundAnswer = std::function<void(const framework::Vector4d& surface)>;
  // Asks for the ground below a probe point; the answer comes later, on any
  // thread, exactly once.
  using GroundLookup = std::function<void(const framework::Vector4d& probe, const GroundAnswer& answer)>;

  static constexpr double kWaterLevel = -5.0;
  static constexpr double kTurn = 1.0471975511965976;  // pi / 3

  NoWaterContactComponent(const std::shared_ptr<framework::Entity>& owner, double heightOffset);
  NoWaterContactComponent(const std::shared_ptr<framework::Entity>& owner, double heightOffset,
                          GroundLookup lookup);

  void init() override;

  void handleDoRaycastMessage(const framework::messages::DoRaycastMessage& message);
  void handleOrientationMessage(const framework::messages::OrientationMessage& message);

  // Read on "ProcessingWorker" (the handlers' thread).
  framework::Vector4d getFacing() const { return m_Facing; }
  // A question about the ground is out and not answered yet (any thread).
  bool isAsking() const { return m_Asking.load(); }
  // Where the ground is looked for after a ray request from the position.
  framework::Vector4d probeFor(const framework::Vector4d& position, double length) const;

 private:
  void onGround(const framework::Vector4d& surface);

  framework::Vector4d m_Facing{1.0, 0.0, 0.0, 0.0};
  const double m_HeightOffset;
  const GroundLookup m_Lookup;
  std::atomic<bool> m_Asking{false};
};

}  // namespace grelk
