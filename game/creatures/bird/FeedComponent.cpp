/*
 * Steers the owner to one piece of food at a time. m_Food is both the target and the busy flag:
 * handleFoodMessage sets it, and a touch, a food without components or too great a distance clears
 * it, after which the next offer can be taken.
 */
#include "game/creatures/bird/FeedComponent.h"

#include "framework/Clock.h"
#include "framework/components/ConnectWeakly.h"
#include "framework/components/Timing.h"
#include "framework/messages/catalogue/BodyMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace grelk {

using framework::Entity;
using framework::Vector4d;
using framework::component::connectWeakly;
using framework::component::onProcessingWorker;
using namespace framework::messages;

FeedComponent::FeedComponent(const std::shared_ptr<Entity>& owner)
    : AI(owner), m_LastStepTime(framework::getElapsedSeconds()) {}

void FeedComponent::init() {
  connectWeakly(*this, &FeedComponent::handleCollisionMessage, onProcessingWorker);
  connectWeakly(*this, &FeedComponent::handleInventoryCountMessage, onProcessingWorker);
  connectWeakly(*this, &FeedComponent::handleFoodMessage, onProcessingWorker);
}

void FeedComponent::handleInventoryCountMessage(const InventoryTotalMessage& message) {
  // The count only matters when food is offered; falling to 0 later does not end a trip under way.
  m_FoodCount = message.getCount();
}

void FeedComponent::handleFoodMessage(const FoodTargetMessage& message) {
  std::shared_ptr<Entity> food = message.getEntity();
  if (!food || m_FoodCount <= 0 || m_Food) return;
  m_Food = food;
  sendMessage(FoodTargetTakenMessage());
}

void FeedComponent::handleCollisionMessage(const AiCollisionMessage& message) {
  // Only touching the food is reaching it: the ground, a wall or another
  // creature on the way is no meal.
  if (!m_Food || message.getEntity() != m_Food) return;
  // The local pointer keeps the food alive for the report, while m_Food is cleared first so that a
  // further collision with it reports nothing.
  std::shared_ptr<Entity> reached = m_Food;
  m_Food.reset();
  sendMessage(ReachedFoodMessage(reached));
  sendMessage(FoodTargetEndedMessage());
}

void FeedComponent::update() {
  if (!m_Food) return;
  if (m_Food->getComponents().empty()) {
    m_Food.reset();
    sendMessage(FoodTargetEndedMessage());
    return;
  }
  const double now = framework::getElapsedSeconds();
  // The distance check below waits for this interval too, so food out of range is dropped only
  // when a step is due, not on every frame.
  if (!framework::component::moreThanMilliseconds(m_LastStepTime, now, kStepMilliseconds)) return;
  std::shared_ptr<Entity> owner = getOwner();
  if (!owner) return;
  if (owner->getPosition().distance(m_Food->getPosition()) > kGiveUpDistance) {
    m_Food.reset();
    return;
  }
  step(*owner, *m_Food);
  m_LastStepTime = now;
}

void FeedComponent::step(const Entity& owner, const Entity& food) {
  const Vector4d from = owner.getPosition();
  const Vector4d over = food.getPosition();
  // The point straight over the food at 3 above the owner's own height: the
  // owner keeps above the ground while it closes in.
  const Vector4d aim(over.x, from.y + kHeightAbove, over.z, 0.0);
  // From (0, 10, 0) to food at (30, 2, 40) the aim is (30, 13, 40) and the way (30, 3, 40), giving
  // a direction of about (0.60, 0.06, 0.80). The height part is 3 at every step, so the way has a
  // length to normalize even straight over the food.
  const Vector4d way = aim - from;
  sendMessage(RotateToMessage(aim, true));
  sendMessage(VelocityMessage(kSpeed, Vector4d(way.x, way.y, way.z, 0.0).normalize()));
}

}  // namespace grelk
