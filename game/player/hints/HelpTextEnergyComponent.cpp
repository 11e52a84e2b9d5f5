/*
 * Combines the fuel level from reports with the inventory's answer about fuel items, and shows the
 * hint when fuel is low and no item is known. update, inventory totals and respawns go through
 * askEnergyItems, which limits how often the question is really sent and otherwise returns the
 * last answer. A withdrawal also disarms the hint, and onRespawned can arm it again.
 */
#include "game/player/hints/HelpTextEnergyComponent.h"

#include <cmath>

#include "framework/messages/catalogue/InventoryRequests.h"
#include "game/items/ItemTypes.h"
#include "game/player/hints/HintTimers.h"

namespace grelk {

HelpTextEnergyComponent::HelpTextEnergyComponent(const std::shared_ptr<framework::Entity>& owner)
    : HintComponent(owner, TEXT_HINT_ENERGY, true), m_LastCall(hints::now()), m_LastAsk(hints::now()) {}

void HelpTextEnergyComponent::start() {
  connectOwner(&HelpTextEnergyComponent::onInventoryTotal);
  connectBus(&HelpTextEnergyComponent::onFuelReport);
  connectBus(&HelpTextEnergyComponent::onRespawned);
}

void HelpTextEnergyComponent::update() {
  if (shownLongerThan(10)) withdrawHint();
  if (!m_Active.load()) return;
  // m_LastCall moves at each call of askEnergyItems, so a shown hint waits for more than 500 ms
  // after the last call, whoever made it.
  if (!m_Hidden.load() && hints::wholeMillisecondsExceed(m_LastCall.load(), 500) && askEnergyItems()) withdrawHint();
  if (m_Active.load() && m_Hidden.load() && m_LowFuel.load() && !askEnergyItems()) showHint();
}

bool HelpTextEnergyComponent::askEnergyItems() {
  m_LastCall.store(hints::now());
  // With 600 ms since the last question, a shown hint (limit 10) asks again, while a hidden one
  // (limit 15000) returns the stored answer.
  const std::int32_t limit = m_Hidden.load() ? 15000 : 10;
  if (hints::wholeMillisecondsExceed(m_LastAsk.load(), limit)) {
    sendMessage(
        HasItemsInInventoryMessage(ITEM_FUEL, InventoryAnswer(weakCall(&HelpTextEnergyComponent::onEnergyItemsAnswer))));
    m_LastAsk.store(hints::now());
  }
  return m_HasEnergyItems.load();
}

void HelpTextEnergyComponent::onEnergyItemsAnswer(bool hasEnergyItems) {
  m_HasEnergyItems.store(hasEnergyItems);
  if (m_Active.load() && !m_Hidden.load() && hasEnergyItems) withdrawHint();
}

void HelpTextEnergyComponent::onInventoryTotal(const InventoryTotalMessage&) { askEnergyItems(); }

void HelpTextEnergyComponent::onFuelReport(const framework::messages::FuelReportMessage& message) {
  // A tank of no size (or a damaged report) says nothing about the fuel:
  // the last reading stands instead of a division by zero.
  const double maximum = message.getMaximum();
  const double value = message.getValue();
  if (!(maximum > 0.0) || !std::isfinite(maximum) || !std::isfinite(value)) return;
  // 15 of 100 gives 0.15 and counts as low; 20 of 100 gives the limit itself and does not.
  m_LowFuel.store(value / maximum < kLowFuelFraction);
}

void HelpTextEnergyComponent::onRespawned(const framework::messages::RespawnedMessage&) {
  if (!m_Active.load() && m_Hidden.load() && m_LowFuel.load() && !askEnergyItems()) m_Active.store(true);
}

}  // namespace grelk
