#pragma once
// Gives its owner a target point and, every entity frame, tells the owner's
// own dispatcher where that point is (18) while the owner is outside the
// arrival radius, or that it has arrived (11, naming the owner) once it is
// strictly inside it, in full three-dimensional distance. Told to remove
// itself on arrival, it leaves the owner instead of announcing the arrival.
// It moves nothing; the owner's behaviours react to the notices. A new
// destination and flag arrive with message 20 at any time.
//
// Threads: the frame runs the test, message 20 may come from anywhere. The
// destination and the flag are one pair behind a small lock, so a frame
// never sees the new point with the old flag.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"

namespace framework::component {

class DestinationComponent : public AI {
 public:
  // Note the order: the flag before the radius.
  DestinationComponent(const std::shared_ptr<Entity>& owner, const Vector4d& destination, bool removeOnArrival,
                       double radius);

  void init() override;
  void update() override;

  void onSetDestination(const messages::SetDestinationMessage& message);

  Vector4d getDestination() const;
  bool getRemoveOnArrival() const;
  double getRadius() const { return m_Radius; }

 private:
  mutable std::mutex m_Lock;
  Vector4d m_Destination;
  bool m_RemoveOnArrival;
  const double m_Radius;
};

}  // namespace framework::component
