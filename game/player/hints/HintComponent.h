#pragma once
// What the eight tutorial hints share: one text id, the flags of the hint's
// state and the show and withdraw messages.
//
// A hint is waiting (not active, hidden), armed (active, hidden), shown
// (active, not hidden) or withdrawn. showHint sends the text under its id as
// ShowHintMessage through the Processing; withdrawHint sends
// WithdrawHintMessage with the same id and text; finishHint withdraws and
// queues the component's removal from its owner, for the hints that teach
// once. The windows that show hints listen for those two messages; a hint
// never touches a window.
//
// Threads: update runs on "ProcessingWorker", the handlers on whatever
// thread sends their message, so the flags and stamps are atomics. Handlers
// hold the component weakly: a removed hint leaves nothing that fires into
// freed memory.
#include <atomic>
#include <memory>

#include "framework/AI.h"
#include "game/texts/Texts.h"

namespace grelk {

class HintComponent : public framework::component::AI {
 public:
  HintComponent(const std::shared_ptr<framework::Entity>& owner, Texts textId, bool armed);

  Texts getTextId() const { return m_TextId; }
  bool isArmed() const { return m_Active.load(); }
  bool isShown() const { return !m_Hidden.load(); }

 protected:
  void showHint();
  void withdrawHint();
  void finishHint();
  // Shown for more than `seconds` whole seconds.
  bool shownLongerThan(std::int32_t seconds) const;

  // Subscribes a member handler on the owner's dispatcher or the
  // Processing's bus, holding this component weakly.
  template <class M, class Derived>
  void connectOwner(void (Derived::*handler)(const M&)) {
    connect<M>(weakHandler(handler));
  }
  template <class M, class Derived>
  void connectBus(void (Derived::*handler)(const M&)) {
    connectToProcessing<M>(weakHandler(handler));
  }
  template <class Derived, class Arg>
  auto weakCall(void (Derived::*handler)(Arg)) {
    std::weak_ptr<Derived> weak = std::static_pointer_cast<Derived>(getSelf());
    return [weak, handler](Arg value) {
      if (const auto self = weak.lock()) ((*self).*handler)(value);
    };
  }

  std::atomic<bool> m_Active;
  std::atomic<double> m_ShownTime;
  std::atomic<bool> m_Hidden{true};

 private:
  template <class M, class Derived>
  auto weakHandler(void (Derived::*handler)(const M&)) {
    return weakCall<Derived, const M&>(handler);
  }

  const Texts m_TextId;
  // Set once the hint has been finished: a frame already under way must not
  // show it again after its withdrawal.
  std::atomic<bool> m_Finished{false};
};

}  // namespace grelk
