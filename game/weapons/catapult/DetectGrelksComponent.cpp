/*
 * Looks for creatures around its owner at intervals and reports at most one per search. The update
 * hook keeps the time and starts a search; the answer comes back later through a callback on the
 * processing's worker, which sends the DetectedMessage.
 */
#include "game/weapons/catapult/DetectGrelksComponent.h"

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "game/entities/SceneType.h"

namespace grelk {

// Both ends are included, so this rests on the order of the scene type values: a new creature's
// type must lie between the two to be noticed, and whatever else lies there is noticed as well.
bool isGrelkSceneType(unsigned sceneType) { return sceneType >= ROBOT_HEAD && sceneType <= ROTOR_GRELK_HOUSE; }

DetectGrelksComponent::DetectGrelksComponent(const std::shared_ptr<framework::Entity>& owner, const double& range)
    : framework::component::AI(owner), m_Range(range) {}

// Counts from now, so the first search waits a full interval.
void DetectGrelksComponent::init() { m_LastQueryTime.store(framework::getElapsedSeconds()); }

void DetectGrelksComponent::update() {
  const double now = framework::getElapsedSeconds();
  // The whole seconds passed must exceed kQuerySeconds; an equal count still waits.
  if (framework::component::wholeSecondsBetween(m_LastQueryTime.load(), now) <= kQuerySeconds) return;
  queryEntitiesInRange();
  m_LastQueryTime.store(now);
}

void DetectGrelksComponent::queryEntitiesInRange() {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const framework::Vector4d centre = getPosition();
  // The area is a cube, not a sphere: with a range of 100 an entity in a corner is found at about
  // 173.
  const framework::Vector4d reach(m_Range, m_Range, m_Range, 0.0);
  // The answer may come after the component is gone; the weak pointer lets it lapse then.
  const std::weak_ptr<DetectGrelksComponent> weak = std::static_pointer_cast<DetectGrelksComponent>(getSelf());
  processing->requestEntitiesInArea(
      centre - reach, centre + reach,
      framework::Processing::ListCallback(
          [weak](const std::list<std::shared_ptr<framework::Entity>>& entities) {
            if (const auto self = weak.lock()) self->handleEntitiesInRange(entities);
          },
          processing->getWorker()));
}

// Takes the first match in the list's order, which need not be the nearest.
void DetectGrelksComponent::handleEntitiesInRange(const std::list<std::shared_ptr<framework::Entity>>& entities) {
  for (const auto& entity : entities) {
    if (!entity || !isGrelkSceneType(entity->getSceneType())) continue;
    sendMessage(framework::messages::DetectedMessage(getOwner(), entity));
    return;
  }
}

bool DetectGrelksComponent::save(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }
bool DetectGrelksComponent::load(const std::string&, std::shared_ptr<framework::data::DataMap>&) { return false; }

}  // namespace grelk
