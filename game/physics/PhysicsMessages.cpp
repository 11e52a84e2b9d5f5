// The Physics container's eight subscriptions on the process-wide bus. Each
// handler runs on the sender's thread and hands its work to the physics
// thread with a copy of the message: ids 124, 125, 128 and 129 always by
// queueing, ids 121, 122, 135 and 117 at once when the sender already is the
// physics thread.
#include "framework/Processing.h"
#include "framework/physics/BulletShape.h"
#include "game/physics/Physics.h"

namespace grelk {

void Physics::subscribe(framework::Processing& processing) {
  using namespace framework::messages;
  std::weak_ptr<Physics> weak = weak_from_this();
  auto forward = [weak](auto handler) {
    return [weak, handler](const auto& message) {
      if (std::shared_ptr<Physics> self = weak.lock()) ((*self).*handler)(message);
    };
  };
  framework::MessageDispatcher& bus = processing.getDispatcher();
  keepConnection(bus.connect<AddBodyMessage>(forward(&Physics::handleAddBodyMessage)));
  keepConnection(bus.connect<RemoveShapeMessage>(forward(&Physics::handleRemoveShapeMessage)));
  keepConnection(bus.connect<AddConstraintMessage>(forward(&Physics::addConstraint)));
  keepConnection(bus.connect<RemoveConstraintMessage>(forward(&Physics::removeConstraint)));
  keepConnection(bus.connect<AddShapeMessage>(forward(&Physics::handleAddShapeMessage)));
  keepConnection(bus.connect<RemoveBodyMessage>(forward(&Physics::handleRemoveBodyMessage)));
  keepConnection(bus.connect<MassMessagePhysics>(forward(&Physics::handleMassMessage)));
  keepConnection(bus.connect<RaycastDataMessage>(forward(&Physics::handleRaycastMessage)));
}

void Physics::handleAddBodyMessage(const AddBodyMessage& message) {
  post([message](Physics& physics) { physics.addBodyToWorld(message); });
}

void Physics::handleRemoveShapeMessage(const RemoveShapeMessage& message) {
  post([message](Physics& physics) { physics.removeShape(message); });
}

void Physics::addConstraint(const AddConstraintMessage& message) {
  post([message](Physics& physics) { physics.addConstraintToWorld(message); });
}

void Physics::removeConstraint(const RemoveConstraintMessage& message) {
  post([message](Physics& physics) { physics.removeConstraintFromWorld(message); });
}

void Physics::handleAddShapeMessage(const AddShapeMessage& message) {
  ComponentPtr shape = std::dynamic_pointer_cast<framework::bullet::BulletShape>(message.getComponent());
  runOrPost([shape](Physics& physics) { physics.addShapeToWorld(shape); });
}

void Physics::handleRemoveBodyMessage(const RemoveBodyMessage& message) {
  ComponentPtr shape = std::dynamic_pointer_cast<framework::bullet::BulletShape>(message.getComponent());
  runOrPost([shape](Physics& physics) { physics.removeBodyFromWorld(shape); });
}

void Physics::handleMassMessage(const framework::messages::MassMessagePhysics& message) {
  runOrPost([message](Physics& physics) { physics.changeMass(message); });
}

void Physics::handleRaycastMessage(const framework::messages::RaycastDataMessage& message) {
  runOrPost([message](Physics& physics) { physics.runRaycast(message); });
}

void Physics::runRaycast(const framework::messages::RaycastDataMessage& request) {
  // A request made while the game is paused is dropped without an answer.
  if (isPaused()) return;
  raycast(request);
}

}  // namespace grelk
