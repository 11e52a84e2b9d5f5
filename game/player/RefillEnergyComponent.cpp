#include "game/player/RefillEnergyComponent.h"

#include <atomic>
#include <memory>

#include "framework/components/ConnectWeakly.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/InventoryRequests.h"

namespace grelk {

namespace fm = framework::messages;

RefillEnergyComponent::RefillEnergyComponent(const std::shared_ptr<framework::Entity>& owner) : AI(owner) {}

void RefillEnergyComponent::start() {
  framework::component::connectWeaklyToProcessing(*this, &RefillEnergyComponent::onFuelReport);
  framework::component::connectWeakly(*this, &RefillEnergyComponent::onFlyUsingFuel);
  framework::component::connectWeakly(*this, &RefillEnergyComponent::onRefillRequest);
}

void RefillEnergyComponent::onFuelReport(const fm::FuelReportMessage& message) {
  const double maximum = message.getMaximum();
  // A store without capacity has no share to be low in (and no division
  // by its 0).
  const bool low = maximum > 0.0 && message.getValue() / maximum < kLowFuelShare;
  m_LowFuel.store(low);
  if (low) tryRefill();
}

void RefillEnergyComponent::onFlyUsingFuel(const fm::FlyUsingFuelMessage& message) {
  m_Flying.store(message.isFlying());
}

void RefillEnergyComponent::onRefillRequest(const fm::OutOfFuelMessage&) {
  if (hasEnergyItem()) useEnergyItem();
}

void RefillEnergyComponent::tryRefill() {
  if (m_LowFuel.load() && m_Flying.load() && hasEnergyItem()) useEnergyItem();
}

bool RefillEnergyComponent::hasEnergyItem() {
  // The inventory answers inside the send; the answer is shared all the
  // same, so a late answer would find it alive.
  auto answer = std::make_shared<std::atomic<bool>>(false);
  sendMessage(HasItemsInInventoryMessage(kEnergyItemType, InventoryAnswer([answer](bool has) { answer->store(has); })));
  return answer->load();
}

void RefillEnergyComponent::useEnergyItem() { sendMessage(UseItemOfTypeMessage(1, kEnergyItemType)); }

}  // namespace grelk
