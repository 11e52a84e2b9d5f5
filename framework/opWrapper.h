#pragma once
// The typed holder behind one dispatcher slot: one boost::signals2 signal per
// message type, and the record stored for each subscription.
#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>
#include <cstdint>

#include "framework/messages/Message.h"

namespace framework {

class opWrapper {
 public:
  virtual ~opWrapper() = default;
  virtual void emit(const messages::Message_base& message) = 0;
  virtual void disconnectAll() = 0;
};

// One subscription: the handler and a flags mask. A message reaches the
// handler only when its flags share a bit with the mask (all bits by default,
// so only a message with flags 0 is dropped).
template <class Slot, class M>
class regRequest_wrapper {
 public:
  regRequest_wrapper(const Slot& handler, std::uint32_t mask) : m_Handler(handler), m_Mask(mask) {}

  void operator()(const M& message) const {
    if ((message.getFlags() & m_Mask) == 0) return;
    m_Handler.slot_function()(message);
  }

 private:
  Slot m_Handler;
  std::uint32_t m_Mask;
};

template <class M>
class opWrapper_templ : public opWrapper {
 public:
  using Signal = boost::signals2::signal<void(const M&)>;
  using Slot = boost::signals2::slot<void(const M&), boost::function<void(const M&)>>;

  ~opWrapper_templ() override { m_Signal.disconnect_all_slots(); }

  // The slot index guarantees the type, so the cast needs no run-time check.
  void emit(const messages::Message_base& message) override {
    m_Signal(static_cast<const M&>(message));
  }

  void disconnectAll() override { m_Signal.disconnect_all_slots(); }

  boost::signals2::connection connect(const Slot& handler) {
    Slot outer{regRequest_wrapper<Slot, M>(handler, 0xFFFFFFFFu)};
    // The outer slot carries the handler's tracked objects, so signals2 keeps
    // them alive for the call and drops the subscription when one expires.
    outer.track(handler);
    return m_Signal.connect(outer, boost::signals2::at_back);
  }

 private:
  Signal m_Signal;
};

}  // namespace framework
