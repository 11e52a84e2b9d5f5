/*
 * Sets a palm up in two hooks: the init hook attaches the producers or felling resources, the node
 * and the trunk body, and the start hook sets the shadows and may hand the palm to the grid. The
 * model's mesh settles which components it gets, and m_Producing carries that result from the
 * first hook to the second, so the init hook has to run first. The factory functions below pair
 * each mesh with the matching damaged flag.
 */
#include "game/items/plants/FoodPalm.h"

#include "framework/NodeComponent.h"
#include "framework/PhysicsComponent.h"
#include "framework/messages/catalogue/ChunkMessages.h"
#include "framework/physics/BodyCreation.h"
#include "framework/platform/Logging.h"
#include "framework/rendering/Model.h"
#include "game/assets/AssetNames.h"
#include "game/entities/SceneType.h"
#include "game/items/production/ProduceItemsComponent.h"
#include "game/items/production/RestResourcesComponent.h"

namespace grelk {

namespace foodpalm {
const framework::Vector4d kScale(0.5, 0.5, 0.5, 0.0);
constexpr double kTrunkLift = 1.5;
constexpr float kTrunkRadius = 0.1f;
constexpr float kTrunkHeight = 2.5f;
// Producers of a healthy palm: seconds between items and the creator value.
constexpr double kBananaInterval = 20.0;
constexpr double kBananaValue = 5.0;
constexpr double kSaplingInterval = 100.0;
constexpr double kSaplingValue = 1.0;
}  // namespace foodpalm

FoodPalm::FoodPalm(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing,
                   const std::shared_ptr<framework::Model>& model, const bool& damaged,
                   const bool& renewingMessageSent)
    : framework::Entity(position, processing),
      m_Model(model),
      m_Damaged(damaged),
      m_RenewingMessageSent(renewingMessageSent) {
  // Plain pointers: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] { addComponents(); });
  getHooks().addStartHook([this] { onStarted(); });
}

void FoodPalm::addComponents() {
  const auto self = getSelf();
  // The mesh name decides here, not m_Damaged, which just records what the caller passed. A palm
  // without a model counts as healthy and gets the producers.
  const bool damagedModel = m_Model && m_Model->getMeshFileName() == assets::meshPalmDamaged;
  if (damagedModel) {
    m_Producing.store(false);
    addComponent(std::make_shared<RestResourcesComponent>(self, ITEM_WOODEN_BOX));
  } else {
    // Both producers share one point straight above the palm: with the palm at height 10, bananas
    // and saplings appear at 13.
    framework::Vector4d above = getPosition();
    above.y += kProduceHeight;
    addComponent(std::make_shared<ProduceItemsComponent>(self, ITEM_BANANA, above, foodpalm::kBananaInterval,
                                                         foodpalm::kBananaValue));
    addComponent(std::make_shared<ProduceItemsComponent>(self, ITEM_PALM_SAPLING, above,
                                                         foodpalm::kSaplingInterval, foodpalm::kSaplingValue));
    addComponent(std::make_shared<RestResourcesComponent>(self, RECIPE_ONLY_STICKS));
  }
  m_Node.set(itemparts::addNode(*this, foodpalm::kScale, m_Model));
  framework::Vector4d trunk = getPosition();
  // The trunk's capsule is placed above the palm's own position, at 11.5 for a palm at height 10.
  trunk.y += foodpalm::kTrunkLift;
  addComponent(createCapsulePhysics(trunk, foodpalm::kTrunkRadius, foodpalm::kTrunkHeight, 0.0, 1, 1));
  setSceneType(PALM);
}

void FoodPalm::onStarted() {
  if (const NodePtr node = getNode()) node->setShadowMode(4, 2);
  // Two cases stop here: a damaged palm, whose m_Producing addComponents has cleared, and a palm
  // built with the flag already set.
  if (!m_Producing.load() || m_RenewingMessageSent.load()) return;
  if (const auto processing = getProcessing()) processing->send(framework::messages::GridEntityMessage(getSelf()));
  m_RenewingMessageSent.store(true);
}

std::shared_ptr<FoodPalm> createHealthyFoodPalm(const framework::Vector4d& position,
                                                const std::shared_ptr<framework::Processing>& processing,
                                                const bool& renewingMessageSent) {
  // This mesh is what leads addComponents into its healthy branch; the false merely fills
  // m_Damaged. Mesh and flag have to agree, or isDamaged and isProducing would contradict each
  // other.
  auto palm = std::make_shared<FoodPalm>(position, processing,
                                         itemparts::modelOf(&ModelTable::modelPalmTree, assets::meshPalmTree), false,
                                         renewingMessageSent);
  GRELK_DEBUG("Healthy palm created at " << position);
  return palm;
}

std::shared_ptr<FoodPalm> createDamagedFoodPalm(const framework::Vector4d& position,
                                                const std::shared_ptr<framework::Processing>& processing,
                                                const bool& renewingMessageSent) {
  return std::make_shared<FoodPalm>(
      position, processing, itemparts::modelOf(&ModelTable::modelPalmDamaged, assets::meshPalmDamaged), true,
      renewingMessageSent);
}

std::shared_ptr<FoodPalm> createFoodPalm(const framework::Vector4d& position,
                                         const std::shared_ptr<framework::Processing>& processing, bool damaged,
                                         const bool& renewingMessageSent) {
  // A fully grown palm sapling does not come through here but calls createHealthyFoodPalm itself,
  // with the flag false, so the new palm still renews its ground.
  return damaged ? createDamagedFoodPalm(position, processing, renewingMessageSent)
                 : createHealthyFoodPalm(position, processing, renewingMessageSent);
}

}  // namespace grelk
