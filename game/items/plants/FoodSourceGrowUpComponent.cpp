/*
 * Scales a planted sapling up with the time since this component was made, then swaps it once for
 * the finished plant. m_RemainingSteps holds the state: the full count while growing, 0 when time
 * is up, kReplaced after the swap.
 */
#include "game/items/plants/FoodSourceGrowUpComponent.h"

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"
#include "game/items/plants/FoodPalm.h"
#include "game/items/plants/FoodSource.h"
#include "game/items/plants/Sugarcane.h"

namespace grelk {

FoodSourceGrowUpComponent::FoodSourceGrowUpComponent(const std::shared_ptr<framework::Entity>& owner,
                                                     const int& kind, const double& stepDuration, const int& steps)
    : framework::component::AI(owner),
      m_StepDuration(stepDuration),
      m_StartTime(framework::getElapsedSeconds()),
      m_Steps(steps),
      m_RemainingSteps(steps),
      m_Kind(kind) {}

void FoodSourceGrowUpComponent::update() {
  // The owner may be updated again before its removal is done; without this check a second plant
  // would appear.
  if (m_RemainingSteps.load() == kReplaced) return;
  const std::shared_ptr<framework::Entity> owner = getOwner();
  if (!owner) return;
  const auto elapsed = static_cast<std::int32_t>((framework::getElapsedSeconds() - m_StartTime) * 1000.0);
  // Both sides are in milliseconds. With 5 steps of 1000 the total is 5000, and after 2.5 seconds
  // the factor is 0.5. The count is not lowered step by step; it drops to 0 at once when the total
  // has passed.
  const double total = m_RemainingSteps.load() * m_StepDuration;
  if (std::dynamic_pointer_cast<FoodSource>(owner) && total > 0.0) {
    const double f = elapsed / total;
    owner->sendMessage(framework::messages::ScaleMessage(1.0, framework::Vector4d(f, f, f, 0.0)));
  }
  if (elapsed > total) m_RemainingSteps.store(0);
  if (m_RemainingSteps.load() >= 1) return;
  m_RemainingSteps.store(kReplaced);
  replaceOwner(owner);
}

void FoodSourceGrowUpComponent::replaceOwner(const std::shared_ptr<framework::Entity>& owner) {
  owner->sendMessage(framework::messages::RemoveNodeMessage());
  owner->sendMessage(framework::messages::UnregisterBodyMessage());
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // The sapling's look and body are told to go first, because the plant is put at the same
  // position.
  if (processing && m_Kind == GROWS_INTO_PALM)
    processing->addEntity(createHealthyFoodPalm(owner->getPosition(), processing, false));
  if (processing && m_Kind == GROWS_INTO_SUGARCANE)
    processing->addEntity(std::make_shared<Sugarcane>(owner->getPosition(), processing));
  owner->removeFromProcessing();
}

}  // namespace grelk
