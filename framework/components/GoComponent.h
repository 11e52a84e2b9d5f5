#pragma once
// Walks its owner from a start towards an end point, one go request (34) at
// a time: each request turns the owner towards the end (104) and, at most
// every 200 ms, pushes it (93). Whatever drives the owner keeps sending
// requests; nothing happens between them.
//
//   walking      an owner that has stayed where the last push left it
//                (nearer than 0.01: a pressed body trembles) for more than
//                5 s (the stuck watch starts at
//                construction, at the end of a turn phase, and at each push
//                that finds the owner moved since the one before) is pushed
//                back (facing x -2)                        -> backing off
//   backing off  a request more than 200 ms after the back-off push turns
//                the owner a quarter of pi about y (102)   -> turning
//                (the back-off is not repeated meanwhile: one the owner's
//                grip cancels would keep it backing off for good)
//   turning      pushes ahead along the facing, 2 x facing + (0, 1, 0),
//                every 200 ms; a request more than 1000 ms after the turn
//                starts a new stuck watch                  -> walking
//
// The facing is (0, 1, 0, 0) until the first orientation notice (140)
// arrives: an owner that never reported its orientation backs off downward
// and pushes ahead upward.
//
// Threads: requests come from the entity frame, orientation notices from the
// physics thread. The facing and the walking state sit behind a small lock;
// each request decides under it and sends after it is released.
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework::component {

class GoComponent : public AI {
 public:
  explicit GoComponent(const std::shared_ptr<Entity>& owner);

  // Subscribes the go request (34), then the orientation notice (140).
  void init() override;

  void onGo(const messages::JourneyMessage& message);
  void onOrientation(const messages::OrientationMessage& message);

  Vector4d getFacing() const;
  bool isTurning() const;
  bool isBackingOff() const;

 private:
  mutable std::mutex m_Lock;
  Vector4d m_LastPosition;
  double m_LastPushTime;
  bool m_Turning = false;
  double m_TurnTime;
  Vector4d m_Facing{0.0, 1.0, 0.0, 0.0};
  double m_StuckWatchTime;
  double m_BackOffTime;
  bool m_BackingOff = false;
};

}  // namespace framework::component
