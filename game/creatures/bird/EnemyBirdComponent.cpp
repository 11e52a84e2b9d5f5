#include "game/creatures/bird/EnemyBirdComponent.h"

#include "framework/components/AttackMoveComponent.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/DetectComponent.h"
#include "framework/components/WhirlComponent.h"
#include "framework/platform/Logging.h"
#include "game/items/CreatureQuarry.h"

namespace grelk {

using framework::Entity;
using framework::Vector4d;
using framework::component::AttackMoveComponent;
using framework::component::DetectComponent;
using framework::component::WhirlComponent;
using namespace framework::messages;

EnemyBirdComponent::EnemyBirdComponent(const std::shared_ptr<Entity>& owner, double fleeThreshold)
    : AI(owner), m_FleeThreshold(fleeThreshold) {}

void EnemyBirdComponent::init() {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  // Once: a component taken off its entity and added back is initialised
  // again, and must not bring a second set of behaviours.
  if (!m_Whirl) {
    const std::shared_ptr<Entity> player = creatureQuarry();
    m_Whirl =
        std::make_shared<WhirlComponent>(owner, owner->getPosition() + Vector4d(0.0, 1.0, 0.0, 0.0), kWhirlRadius);
    owner->addComponent(m_Whirl);
    m_Attack = std::make_shared<AttackMoveComponent>(owner, player, kAttackStopDistance);
    owner->addComponent(m_Attack);
    owner->addComponent(std::make_shared<DetectComponent>(owner, player, kDetectRadius));
  }
  framework::component::connectWeakly(*this, &EnemyBirdComponent::handleAttackMessage,
                                      framework::component::onProcessingWorker);
  framework::component::connectWeakly(*this, &EnemyBirdComponent::handleFullHealthMessage,
                                      framework::component::onProcessingWorker);
}

template <class T>
bool EnemyBirdComponent::ownerHolds() const {
  std::shared_ptr<Entity> owner = getOwner();
  return owner && owner->getComponent<T>() != nullptr;
}

void EnemyBirdComponent::handleFullHealthMessage(const HealthReportMessage& message) {
  // A full health of 0 would make the factor infinite or not a number: it
  // counts as no health left.
  m_HealthFactor = message.getMaximum() > 0.0 ? message.getValue() / message.getMaximum() : 0.0;
  GRELK_DEBUG("EnemyBird healthFactor: " << m_HealthFactor);
  if (!(m_FleeThreshold > m_HealthFactor)) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  if (ownerHolds<WhirlComponent>()) owner->removeComponent(m_Whirl);
  // Once fled, a report before the removal has taken effect (removals wait
  // for the end of the owner's next frame) must not flee a second time.
  if (!m_Fled && ownerHolds<AttackMoveComponent>()) {
    owner->getDispatcher().send(AttackMessage(nullptr, false));
    owner->removeComponent(m_Attack);
    owner->getDispatcher().send(FleeMessage());
    m_Fled = true;
  }
}

void EnemyBirdComponent::handleAttackMessage(const AttackMessage& message) {
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  if (message.getFlag()) {
    if (ownerHolds<WhirlComponent>()) owner->removeComponent(m_Whirl);
  } else if (!ownerHolds<WhirlComponent>() && m_HealthFactor >= m_FleeThreshold) {
    owner->addComponent(m_Whirl);
  }
}

void EnemyBirdComponent::update() {
  if (m_Fled && ownerHolds<AttackMoveComponent>()) GRELK_DEBUG("AttackComponent still in EnemyBird!");
}

}  // namespace grelk
