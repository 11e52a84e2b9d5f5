#pragma once
// The player's camera: owns the scene's camera node, keeps the look
// direction, stands at the player's eye (first person) or behind it (third
// person, F5) and tells the player's other components where sight starts and
// where it looks (CameraDataMessage).
//
// Threads: look reports arrive on the render thread (mouse look) and on the
// physics thread, move reports on the physics thread, F5 on the sender's.
// The view and target sit behind a small lock that is never held while a
// message is sent; every change of the engine camera is queued to the render
// thread in the order the reports were taken, holding the node weakly.
#include <atomic>
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework {
class Worker;
namespace component {
class NodeComponent;
}
}  // namespace framework

namespace grelk {

namespace camerapose {
struct Pose;
}

class CameraComponent : public framework::component::AI {
 public:
  explicit CameraComponent(const std::shared_ptr<framework::Entity>& owner);
  ~CameraComponent() override;

  void init() override;
  void stop() override;

  void onLook(const framework::messages::LookAnglesMessage& message);
  void onMoved(const framework::messages::PositionMessage& message);
  void onToggleThirdPerson(const framework::messages::ToggleThirdPersonMessage& message);

  bool isThirdPerson() const { return m_ThirdPerson.load(); }
  framework::Vector4d getView() const;
  framework::Vector4d getTarget() const;
  // The camera node (an IrrCameraNode); empty before init, after stop and
  // without a node factory.
  std::shared_ptr<framework::component::NodeComponent> getCameraNode() const;

 private:
  // Whose eye the look report starts from: the game state's player, or the
  // owner when the game state holds none (a player being set up, tests).
  framework::Vector4d lookerPosition() const;
  // Stores the pose's view and target and queues the engine change, both
  // under the lock, so the camera ends where the last taken report put it.
  void apply(const camerapose::Pose& pose);

  mutable std::mutex m_Lock;
  std::shared_ptr<framework::component::NodeComponent> m_Node;
  std::shared_ptr<framework::Worker> m_RenderWorker;
  framework::Vector4d m_View;
  framework::Vector4d m_Target;
  std::atomic<bool> m_ThirdPerson{false};
};

}  // namespace grelk
