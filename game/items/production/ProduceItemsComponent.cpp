#include "game/items/production/ProduceItemsComponent.h"

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "game/items/InventoryFactory.h"

namespace grelk {

ProduceItemsComponent::ProduceItemsComponent(const std::shared_ptr<framework::Entity>& owner,
                                             const InventoryItemType& itemType,
                                             const framework::Vector4d& position, const double& interval,
                                             const double& value)
    : framework::component::AI(owner),
      m_LastProduction(framework::getElapsedSeconds()),
      m_Interval(interval),
      m_ItemType(itemType),
      m_Value(value),
      m_ItemPosition(position),
      m_SceneType(InventoryFactory::getSceneType(itemType)),
      m_Limit(InventoryFactory::getProduceLimit(itemType)) {}

void ProduceItemsComponent::init() { m_LastProduction.store(framework::getElapsedSeconds()); }

// Elapsed time is cut to whole seconds before the strict comparison, so an
// interval of 20 fires from 21 seconds on. The next period starts at the
// request, whether or not an item is then made, so no second request is
// made while the first is still being answered.
void ProduceItemsComponent::update() {
  const double now = framework::getElapsedSeconds();
  const auto whole = static_cast<std::int32_t>(now - m_LastProduction.load());
  if (!(static_cast<double>(whole) > m_Interval)) return;
  const auto self = std::static_pointer_cast<ProduceItemsComponent>(getSelf());
  requestItemCount(ProduceCallback([self](bool produce) { self->produceItem(produce); }));
  m_LastProduction.store(now);
}

void ProduceItemsComponent::requestItemCount(const ProduceCallback& produce) {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  if (!processing) return;
  const auto self = std::static_pointer_cast<ProduceItemsComponent>(getSelf());
  processing->requestEntityCountOfType(
      m_SceneType, framework::Processing::CountCallback([self, produce](int count) { self->onItemCount(count, produce); }));
}

void ProduceItemsComponent::onItemCount(int count, const ProduceCallback& produce) {
  if (count < m_Limit) produce(true);
}

// Created each time at exactly the stored position; its body falls from
// there. The item joins the world at the start of a later entity frame.
void ProduceItemsComponent::produceItem(bool produce) {
  if (!produce) return;
  const std::shared_ptr<framework::Processing> world = Gamestate::get().getProcessing();
  if (!world) return;
  if (const auto item = InventoryFactory::createRegisteredItemEntity(m_ItemType, m_Value, m_ItemPosition))
    world->addEntity(item);
}

}  // namespace grelk
