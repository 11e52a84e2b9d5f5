#pragma once
// ReminderComponent<M>: keeps announcing its owner on the processing-wide
// dispatcher, so that companions and robots that were created later, or were
// busy when the owner appeared, still learn about it. The owner builds M
// (ItemAvailableMessage for a free item, StorehouseMessage for a storehouse)
// naming itself; the component sends that same message again whenever more
// than its interval in whole seconds has passed since the last send, and is
// silent while the owner is held (10) or stored (187) until it is let go
// (119).
//
// The component is not saved: an owner makes it anew, so after loading a
// reminder starts over and sends on its first update once the clock is past
// its interval.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "framework/Clock.h"
#include "framework/AI.h"
#include "framework/messages/Message.h"
#include "framework/messages/catalogue/HoldMessages.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/families/EntityFamilies.h"

namespace grelk {

template <class M>
class ReminderComponent : public framework::component::AI {
 public:
  // Seconds on the program clock; tests drive time through it.
  using ClockFunction = std::function<double()>;

  ReminderComponent(const std::shared_ptr<framework::Entity>& owner, std::int32_t interval, const M& message,
                    ClockFunction clock = &framework::getElapsedSeconds)
      : framework::component::AI(owner), m_Interval(interval), m_Message(message), m_Clock(std::move(clock)) {}

  void init() override {
    connect<framework::messages::PickedUpMessage>(
        [this](const framework::messages::PickedUpMessage& m) { onObjectState(m); });
    connect<framework::messages::ReleasedMessage>(
        [this](const framework::messages::ReleasedMessage& m) { onReleased(m); });
    connect<TakenIntoInventoryMessage>([this](const TakenIntoInventoryMessage& m) { onInventory(m); });
  }

  // Once per entity frame of the owner. The test is strict and on the
  // truncated seconds, so an interval of 10 repeats every 11 seconds. The
  // seconds stay a double: a long game's clock does not fit an integer.
  void update() override {
    if (!m_Active.load(std::memory_order_relaxed)) return;
    const double now = m_Clock();
    if (!(std::trunc(now - m_LastSent) > m_Interval)) return;
    if (m_Broadcast) sendToProcessing(m_Message);
    m_LastSent = now;
  }

  // Picked up: pause.
  void onObjectState(const framework::messages::PickedUpMessage&) {
    m_Active.store(false, std::memory_order_relaxed);
  }
  // Let go, thrown or reset: resume. The last send time is kept, so a pause
  // longer than the interval ends with a send at the next update.
  void onReleased(const framework::messages::ReleasedMessage&) {
    m_Active.store(true, std::memory_order_relaxed);
  }
  // Taken into an inventory: pause.
  void onInventory(const TakenIntoInventoryMessage&) { m_Active.store(false, std::memory_order_relaxed); }

  bool isActive() const { return m_Active.load(std::memory_order_relaxed); }
  std::int32_t getInterval() const { return m_Interval; }
  const M& getMessage() const { return m_Message; }

 private:
  // Only update() reads and writes it, on the owner's processing worker.
  double m_LastSent = 0.0;
  std::int32_t m_Interval;
  M m_Message;
  bool m_Broadcast = true;
  // Written by the pause and resume handlers on whatever thread delivers
  // them, read by update(); nothing else is published through it.
  std::atomic<bool> m_Active{true};
  ClockFunction m_Clock;
};

// A reminder of a free item, with the owner's own interval (10 or 50).
template <class M>
std::shared_ptr<ReminderComponent<M>> createReminderComponent(const std::shared_ptr<framework::Entity>& owner,
                                                             std::int32_t interval, const M& message) {
  return std::make_shared<ReminderComponent<M>>(owner, interval, message);
}

// A storehouse's reminder: always every 10 seconds.
template <class M>
std::shared_ptr<ReminderComponent<M>> makeReminderComponent(const std::shared_ptr<framework::Entity>& owner,
                                                           const M& message) {
  return std::make_shared<ReminderComponent<M>>(owner, 10, message);
}

}  // namespace grelk
