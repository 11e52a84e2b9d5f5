/*
 * Turns look and move reports into a camera pose, applies it to the engine camera and passes it on
 * to the owner's other components. Both kinds of report take the same path: camerapose computes
 * the pose, apply stores view and target and posts the engine change, and a CameraDataMessage
 * follows. The stored view links them, since a move report carries no direction of its own. init
 * has to run first to create the node and connect the handlers; stop takes the node out of the
 * scene.
 */
#include "game/player/CameraComponent.h"

#include "framework/NodeComponent.h"
#include "framework/ThreadCheck.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/RenderThreadCall.h"
#include "game/scene/NodeFactory.h"
#include "game/player/CameraPose.h"
#include "game/player/CurrentPlayer.h"

namespace grelk {

using framework::Vector4d;
using framework::irrlicht::IrrCameraNode;

namespace CameraComponent_cpp {

constexpr float kNearClip = 0.001f;
constexpr float kFarClip = 1000.0f;

}  // namespace CameraComponent_cpp

CameraComponent::CameraComponent(const std::shared_ptr<framework::Entity>& owner)
    : AI(owner), m_View(camerapose::kInitialView), m_Target(0.0, 0.0, 0.0, 0.0) {}

CameraComponent::~CameraComponent() {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Node.reset();
}

void CameraComponent::init() {
  using namespace CameraComponent_cpp;
  // There may be no factory, and then the render worker stays empty.
  const std::shared_ptr<NodeFactory_impl> factory = getNodeFactory();
  std::shared_ptr<framework::component::NodeComponent> node = createCameraNode();
  std::shared_ptr<framework::Worker> renderWorker = factory ? factory->getRenderWorker() : nullptr;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Node = node;
    m_RenderWorker = renderWorker;
  }
  if (auto camera = std::dynamic_pointer_cast<IrrCameraNode>(node)) {
    // Held weakly, so a call still waiting on the render thread does not keep a removed camera
    // alive.
    std::weak_ptr<IrrCameraNode> weak = camera;
    framework::irrlicht::runOnRenderThread(renderWorker, [weak] {
      const std::shared_ptr<IrrCameraNode> held = weak.lock();
      irr::scene::ICameraSceneNode* engine = held ? held->getCamera() : nullptr;
      if (!engine) return;
      engine->setNearValue(kNearClip);
      engine->setFarValue(kFarClip);
      engine->setUpVector(irr::core::vector3df(0.0f, 1.0f, 0.0f));
    });
  }
  // Connected last, so that the first report already finds the node and the render worker stored.
  framework::component::connectWeakly(*this, &CameraComponent::onLook);
  framework::component::connectWeakly(*this, &CameraComponent::onMoved);
  framework::component::connectWeakly(*this, &CameraComponent::onToggleThirdPerson);
}

void CameraComponent::stop() {
  std::shared_ptr<framework::component::NodeComponent> node;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    // The node is taken out under the lock but removed from the scene after it is released. A
    // report that comes later finds no node and only updates view and target.
    node.swap(m_Node);
  }
  // A replaced player's camera leaves the scene with it.
  if (node) node->removeSceneNode();
}

Vector4d CameraComponent::lookerPosition() const {
  if (std::shared_ptr<framework::Entity> player = currentPlayer()) return player->getPosition();
  return getPosition();
}

void CameraComponent::onLook(const framework::messages::LookAnglesMessage& message) {
  // The message's factor plays no part: only the angles turn the view.
  const camerapose::Pose pose = camerapose::forLook(lookerPosition(), message.getVector(), isThirdPerson());
  apply(pose);
  // Sent after apply has released the lock, so a handler that calls getView or getTarget does not
  // block on it.
  sendMessage(framework::messages::CameraDataMessage(pose.sentEye, pose.view, pose.sentTarget));
}

void CameraComponent::onMoved(const framework::messages::PositionMessage& message) {
  camerapose::Pose pose;
  {
    // The view read and the pose stored in one step: a look report taken
    // between them would otherwise be overwritten with the old view.
    std::lock_guard<std::mutex> lock(m_Lock);
    // Before the first look report m_View still holds the initial view, so a move report yields a
    // pose even then.
    pose = camerapose::forMove(message.getVector(), m_View, isThirdPerson());
  }
  apply(pose);
  sendMessage(framework::messages::CameraDataMessage(pose.sentEye, pose.view, pose.sentTarget));
}

void CameraComponent::onToggleThirdPerson(const framework::messages::ToggleThirdPersonMessage&) {
  // Flipped as one step, so two presses on two threads never cancel into one.
  bool was = m_ThirdPerson.load();
  // A failed exchange reloads was, and the next try flips that fresh value. The camera itself
  // moves only with the next look or move report, which reads the new mode.
  while (!m_ThirdPerson.compare_exchange_weak(was, !was)) {
  }
}

void CameraComponent::apply(const camerapose::Pose& pose) {
  std::lock_guard<std::mutex> lock(m_Lock);
  // View and target are stored even without a camera node, so the getters follow the reports
  // either way.
  m_View = pose.view;
  m_Target = pose.target;
  auto camera = std::dynamic_pointer_cast<IrrCameraNode>(m_Node);
  if (!camera) return;
  std::weak_ptr<IrrCameraNode> weak = camera;
  const irr::core::vector3df position = framework::irrlicht::toEngine(pose.camera);
  const irr::core::vector3df target = framework::irrlicht::toEngine(pose.target);
  const std::shared_ptr<framework::Worker> renderWorker = m_RenderWorker;
  // Posted while the lock is held, so engine changes are handed over in the order in which the
  // poses were stored. The lambda has its own copies and touches no member of the component, which
  // may be gone when it runs.
  framework::irrlicht::runOnRenderThread(renderWorker, [weak, position, target, renderWorker] {
    TARVOK_EXPECT_WORKER(renderWorker);
    const std::shared_ptr<IrrCameraNode> held = weak.lock();
    irr::scene::ICameraSceneNode* engine = held ? held->getCamera() : nullptr;
    if (!engine) return;
    engine->setPosition(position);
    engine->setTarget(target);
  });
}

Vector4d CameraComponent::getView() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_View;
}

Vector4d CameraComponent::getTarget() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Target;
}

std::shared_ptr<framework::component::NodeComponent> CameraComponent::getCameraNode() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Node;
}

}  // namespace grelk
