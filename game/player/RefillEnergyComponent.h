#pragma once
// Keeps the player flying by burning oil barrels from its inventory: when
// the fuel falls below a fifth of the maximum while the player flies on
// fuel, and when the drive says the fuel is used up while the player still
// tries to move (131). Either way it asks the inventory on the owner
// whether it holds a barrel (200, answered inside the send) and, if so,
// tells it to use one (191); the inventory takes the barrel and hands its
// energy to the drive (38).
//
// In: the fuel reports (30) on the Processing's bus and the flying reports
// (130) and refill requests (131) on the owner, all from the drive's frame.
// Threads: the two flags are atomics; the handlers may run on any thread.
#include <atomic>
#include <memory>

#include "framework/AI.h"
#include "framework/messages/catalogue/BehaviourMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"

namespace grelk {

class RefillEnergyComponent : public framework::component::AI {
 public:
  // The oil barrel.
  static constexpr std::int32_t kEnergyItemType = 14;
  // Below this share of the maximum the fuel is low.
  static constexpr double kLowFuelShare = 0.2;

  explicit RefillEnergyComponent(const std::shared_ptr<framework::Entity>& owner);

  // Subscribes 30 on the Processing, then 130 and 131 on the owner.
  void start() override;

  void onFuelReport(const framework::messages::FuelReportMessage& message);
  void onFlyUsingFuel(const framework::messages::FlyUsingFuelMessage& message);
  void onRefillRequest(const framework::messages::OutOfFuelMessage& message);

  bool isLowFuel() const { return m_LowFuel.load(); }
  bool isFlying() const { return m_Flying.load(); }

 private:
  void tryRefill();
  // Whether the owner's inventory answers that it holds a barrel; false
  // when nothing answers.
  bool hasEnergyItem();
  void useEnergyItem();

  std::atomic<bool> m_LowFuel{false};
  std::atomic<bool> m_Flying{false};
};

}  // namespace grelk
