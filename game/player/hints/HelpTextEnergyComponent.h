#pragma once
// Explains energy: shown when the fuel falls below 20 % and the inventory
// holds no oil barrel; withdrawn after more than 10 whole seconds or as soon
// as the player has a barrel. It is armed from the start and again after
// each respawn while the fuel is still low and no barrel is at hand; it
// stays on the player.
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "game/player/hints/HintComponent.h"

namespace grelk {

class HelpTextEnergyComponent : public HintComponent {
 public:
  explicit HelpTextEnergyComponent(const std::shared_ptr<framework::Entity>& owner);

  void start() override;
  void update() override;

  static constexpr double kLowFuelFraction = 0.2;

 private:
  bool askEnergyItems();
  void onEnergyItemsAnswer(bool hasEnergyItems);
  void onInventoryTotal(const InventoryTotalMessage& message);
  void onFuelReport(const framework::messages::FuelReportMessage& message);
  void onRespawned(const framework::messages::RespawnedMessage& message);

  std::atomic<double> m_LastCall;
  std::atomic<bool> m_LowFuel{false};
  std::atomic<bool> m_HasEnergyItems{false};
  std::atomic<double> m_LastAsk;
};

}  // namespace grelk
