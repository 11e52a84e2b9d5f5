#pragma once
// The idle flight of a flyer: it rests 11 s, then switches its owner's
// gravity off (133) and leads it round a ring of eight waypoints above the
// raised centre C (the given centre + (0, 1, 0)) for 31 s, then sends it
// back towards C with a weak gravity (0, -0.1, 0) and rests again. Times are
// whole seconds, compared strictly (more than 10, more than 30).
//
//   p1 C + ( R/2, R,  R/2)   p2 C + (0, R,  R/2)   p3 C + (-R/2, R,  R/2)
//   p4 C + (-R/2, R,  0  )                         p8 C + ( R/2, R,  0  )
//   p5 C + (-R/2, R, -R/2)   p6 C + (0, R, -R/2)   p7 C + ( R/2, R, -R/2)
//
// It moves nothing itself: a DestinationComponent (radius 0.7) on the owner
// reports each waypoint until the owner arrives (11), and the whirl then
// moves it on (20) to the next point, p8 back to p1. Arriving while resting
// (at C) removes the destination components; an attack announcement (22)
// removes them and restores the weak gravity, and the whirl times run on.
//
// A whirl that starts while its destination component is still on the
// owner (the owner never reached C) sends that component to p1 instead of
// adding another, so destinations do not pile up cycle after cycle.
//
// Threads: frames, arrivals and announcements come from the entity frame.
// The flags and times are atomics; the waypoint and the destination
// component sit behind a small lock, released before any message goes out.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace framework::component {

class DestinationComponent;

class WhirlComponent : public AI {
 public:
  static constexpr double kDestinationRadius = 0.7;

  WhirlComponent(const std::shared_ptr<Entity>& owner, const Vector4d& centre, double radius);

  // Computes the ring, then subscribes the arrival (11) and the attack
  // announcement (22).
  void init() override;
  void update() override;

  void onArrived(const messages::ArrivedMessage& message);
  void onAttackTarget(const messages::AttackMessage& message);
  // W becomes the ring point after W; p8, or a point off the ring, gives p1.
  void nextWaypoint();
  // Queues every DestinationComponent of the owner for removal.
  void removeDestinations();

  const std::array<Vector4d, 8>& getRing() const { return m_Ring; }
  Vector4d getRaisedCentre() const { return m_RaisedCentre; }
  Vector4d getWaypoint() const;
  bool isWhirling() const { return m_Whirling.load(); }

 private:
  void startWhirl(const std::shared_ptr<Entity>& owner);

  const double m_Radius;
  std::atomic<double> m_WhirlStartTime;
  std::atomic<double> m_RestStartTime;
  std::atomic<bool> m_Whirling{false};
  const Vector4d m_RaisedCentre;
  std::array<Vector4d, 8> m_Ring{};
  mutable std::mutex m_Lock;
  Vector4d m_Waypoint;
  std::weak_ptr<DestinationComponent> m_Destination;
};

}  // namespace framework::component
