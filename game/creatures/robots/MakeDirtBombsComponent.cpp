#include "game/creatures/robots/MakeDirtBombsComponent.h"

#include <vector>

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/GrowComponent.h"
#include "framework/components/Pickable.h"
#include "framework/components/Timing.h"
#include "framework/platform/Logging.h"
#include "game/items/InventoryEntity.h"
#include "game/weapons/bombs/DirtBomb.h"

namespace grelk {

namespace MakeDirtBombsComponent_cpp {
// The bomb grows from nothing to this scale over the grow time.
const framework::Vector4d kGrownScale(0.2, 0.2, 0.2, 0.0);

// A bomb in the robot's hand is the robot's, not an item lying in the world:
// the world saver leaves it out, as it does a tool in the player's hand.
void markInHand(const std::shared_ptr<framework::Entity>& bomb, bool inHand) {
  if (const auto item = std::dynamic_pointer_cast<InventoryEntity>(bomb)) item->setInHand(inHand);
}
}  // namespace MakeDirtBombsComponent_cpp

MakeDirtBombsComponent::MakeDirtBombsComponent(const std::shared_ptr<framework::Entity>& owner,
                                               const framework::Vector4d& bombOffset, const double& growTime)
    : AI(owner), m_BombOffset(bombOffset), m_GrowTime(growTime) {}

MakeDirtBombsComponent::~MakeDirtBombsComponent() = default;

void MakeDirtBombsComponent::init() {
  using framework::component::connectWeakly;
  using framework::component::onProcessingWorker;
  reset();
  connectWeakly(*this, &MakeDirtBombsComponent::handleDetectedMessage, onProcessingWorker);
  connectWeakly(*this, &MakeDirtBombsComponent::handleDropMessage, onProcessingWorker);
}

void MakeDirtBombsComponent::reset() {
  m_Bomb.reset();
  m_Held = false;
  m_WaitingToStart = true;
  m_StageTime = framework::getElapsedSeconds();
  m_Idle = true;
  m_Goal.reset();
  m_GoalTime = m_StageTime;
  m_Pending = false;
  ++m_Cycle;
}

void MakeDirtBombsComponent::update() {
  using framework::component::wholeSecondsBetween;
  // Lost: destroyed, taken away or aged while being made.
  if (!m_Idle && m_Bomb.expired() && !m_Pending) reset();
  const double now = framework::getElapsedSeconds();
  if (m_Bomb.expired() && m_WaitingToStart && wholeSecondsBetween(m_StageTime, now) > kWaitSeconds) {
    startBomb();
    m_WaitingToStart = false;
  }
  if (!m_Bomb.expired() && !m_Idle && m_Held &&
      static_cast<double>(wholeSecondsBetween(m_StageTime, now)) > m_GrowTime) {
    finishBomb();
  }
  if (wholeSecondsBetween(m_GoalTime, now) > kWaitSeconds) m_Goal.reset();
}

void MakeDirtBombsComponent::startBomb() {
  const std::shared_ptr<framework::Entity> robot = getOwner();
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!robot || !processing) return;
  const std::shared_ptr<BombInventory> bomb = createBombInventory(robot->getPosition());
  // Bound to the worker like every other handler here; the hold that sends
  // it runs there too, so it is heard inside the hold's send.
  keepConnection(bomb->getDispatcher().connectOn<framework::messages::PickedUpMessage>(
      processingWorker(), framework::component::weakHandler(*this, &MakeDirtBombsComponent::handleBombTaken)));
  m_Pending = true;
  const std::uint64_t cycle = m_Cycle;
  std::weak_ptr<MakeDirtBombsComponent> self = std::static_pointer_cast<MakeDirtBombsComponent>(getSelf());
  processing->addEntityWithCallback(
      bomb,
      framework::Processing::AddedCallback([self, robot, bomb, cycle](const std::shared_ptr<framework::Entity>&) {
        if (const auto maker = self.lock()) {
          maker->onBombAdded(bomb, cycle);
        } else {
          bomb->removeFromProcessing();
        }
      }),
      false);
}

void MakeDirtBombsComponent::onBombAdded(const std::shared_ptr<BombInventory>& bomb, std::uint64_t cycle) {
  // Taken off the robot (switched off) or reset while the bomb was on its
  // way: nobody would hold it or hand it on.
  if (cycle != m_Cycle || !getOwner()) {
    bomb->removeFromProcessing();
    return;
  }
  m_Bomb = bomb;
  if (const std::shared_ptr<framework::Entity> robot = getOwner()) {
    robot->sendMessage(framework::messages::HoldEntityMessage(bomb, m_BombOffset));
    bomb->addComponent(std::make_shared<framework::component::Pickable>(bomb));
    bomb->addComponent(std::make_shared<framework::component::GrowComponent>(
        bomb, MakeDirtBombsComponent_cpp::kGrownScale, m_GrowTime));
  }
  m_Pending = false;
  m_StageTime = framework::getElapsedSeconds();
}

void MakeDirtBombsComponent::handleBombTaken(const framework::messages::PickedUpMessage&) {
  const std::shared_ptr<framework::Entity> bomb = m_Bomb.lock();
  if (!bomb || m_Held) return;
  m_Held = true;
  m_Idle = false;
  MakeDirtBombsComponent_cpp::markInHand(bomb, true);
  m_StageTime = framework::getElapsedSeconds();
  // A bomb in the robot's hold is no bomb to pick up; the marker added right
  // after this (by onBombAdded) joins later and stays.
  for (const auto& component : bomb->getComponents()) {
    if (std::dynamic_pointer_cast<framework::component::Pickable>(component)) bomb->removeComponent(component);
  }
}

void MakeDirtBombsComponent::finishBomb() {
  if (m_Goal.expired()) {
    const std::shared_ptr<framework::Entity> bomb = m_Bomb.lock();
    const std::shared_ptr<framework::Entity> robot = getOwner();
    if (bomb && robot) robot->sendMessage(framework::messages::CarryObjectMessage(bomb));
    return;
  }
  if (throwAtGoal()) reset();
}

bool MakeDirtBombsComponent::throwAtGoal() {
  const std::shared_ptr<framework::Entity> goal = m_Goal.lock();
  const std::shared_ptr<framework::Entity> bomb = m_Bomb.lock();
  const std::shared_ptr<framework::Entity> robot = getOwner();
  if (!goal || !bomb || !robot) {
    GRELK_DEBUG("GoalEntity not found!");
    return false;
  }
  removeGrowComponents(*bomb);
  MakeDirtBombsComponent_cpp::markInHand(bomb, false);
  const framework::messages::ThrownMessage thrown(kThrowFactor, goal->getPosition() - robot->getPosition());
  bomb->sendMessage(thrown);
  robot->sendMessage(thrown);
  m_Goal.reset();
  return true;
}

void MakeDirtBombsComponent::removeGrowComponents(framework::Entity& bomb) const {
  for (const auto& component : bomb.getComponents()) {
    if (std::dynamic_pointer_cast<framework::component::GrowComponent>(component)) bomb.removeComponent(component);
  }
}

void MakeDirtBombsComponent::handleDetectedMessage(const framework::messages::DetectedMessage& message) {
  m_Goal = message.getDetected();
  m_GoalTime = framework::getElapsedSeconds();
}

void MakeDirtBombsComponent::handleDropMessage(const framework::messages::DropHeldMessage&) {
  MakeDirtBombsComponent_cpp::markInHand(m_Bomb.lock(), false);
  reset();
}

void MakeDirtBombsComponent::stop() {
  if (const std::shared_ptr<framework::Entity> bomb = m_Bomb.lock()) bomb->removeFromProcessing();
  m_Bomb.reset();
  // An insertion still to come finds the cycle over and takes its bomb out.
  ++m_Cycle;
}

}  // namespace grelk
