#pragma once
// Feeding: told about a food entity (39) while its owner carries food (the
// inventory's total, 189, above 0), it takes the food as its target (41)
// and, about once a second, steers its owner towards the point 3 above its
// own height straight over the food: a turn towards that point (104) and a
// velocity of 5 towards it (93). Touching the food itself ends the trip: it
// reports the food reached (40) and the target ended (42). A food that has
// been shut down ends the target too (42); one that lies more than 100 away
// is dropped without a word.
//
// Threads: the food and count notices come from any thread, collisions from
// the physics thread; every handler is bound to "ProcessingWorker", so the
// handlers and update share plain fields.
#include <cstdint>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/PhysicsMessages.h"

namespace grelk {

class FeedComponent : public framework::component::AI {
 public:
  static constexpr std::int32_t kStepMilliseconds = 1000;
  static constexpr double kGiveUpDistance = 100.0;
  static constexpr double kHeightAbove = 3.0;
  static constexpr double kSpeed = 5.0;

  explicit FeedComponent(const std::shared_ptr<framework::Entity>& owner);

  void init() override;
  void update() override;

  void handleCollisionMessage(const framework::messages::AiCollisionMessage& message);
  void handleInventoryCountMessage(const InventoryTotalMessage& message);
  void handleFoodMessage(const framework::messages::FoodTargetMessage& message);

  // Read on "ProcessingWorker" (the handlers' thread).
  std::shared_ptr<framework::Entity> getFood() const { return m_Food; }
  std::int32_t getFoodCount() const { return m_FoodCount; }

 private:
  void step(const framework::Entity& owner, const framework::Entity& food);

  std::shared_ptr<framework::Entity> m_Food;
  double m_LastStepTime;
  std::int32_t m_FoodCount = 0;
};

}  // namespace grelk
