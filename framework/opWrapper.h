#pragma once
// The holder behind one dispatcher slot and the record stored for each
// subscription.
//
// Every message type has its own typed holder (opWrapper_templ<M>) and its
// own subscription record (regRequest_wrapper<M, F>), but they all sit on
// one untyped signal core (SignalCore) compiled once in opWrapper.cpp. A
// boost::signals2 signal per message type would be instantiated again in
// every file that subscribes to that type: the signal machinery was most of
// the build's compile time and object size. Delivery is unchanged: handlers
// run in connection order on the sender's thread, on a snapshot of the
// connection list; a handler connected during a delivery hears the next one;
// tracked objects are locked for the call and end the subscription once one
// of them has expired.
//
// A subscription may instead be bound to a worker (connectOn): on the
// worker's thread it is delivered like the others; from any other thread a
// copy of the message is posted to the worker (WorkerBinding.h).
#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/WorkerBinding.h"
#include "framework/messages/Message.h"

namespace framework {

class opWrapper {
 public:
  virtual ~opWrapper() = default;
  virtual void emit(const messages::Message_base& message) = 0;
  virtual void disconnectAll() = 0;
};

// The untyped signal every holder is built on (see above).
class SignalCore : public opWrapper {
 public:
  using UntypedHandler = boost::function<void(const messages::Message_base&)>;

  SignalCore();
  ~SignalCore() override;
  SignalCore(const SignalCore&) = delete;
  SignalCore& operator=(const SignalCore&) = delete;

  void emit(const messages::Message_base& message) override;
  void disconnectAll() override;

  // Connects at the back, after every earlier subscription.
  boost::signals2::connection connectUntyped(UntypedHandler handler, const TrackedObjects& tracked);

 private:
  struct Signal;
  std::unique_ptr<Signal> m_Signal;
};

// One subscription: the handler and a flags mask. A message reaches the
// handler only when its flags share a bit with the mask (all bits by
// default, so only a message with flags 0 is dropped). The slot index
// guarantees the type, so the cast needs no run-time check.
template <class M, class Handler>
class regRequest_wrapper {
 public:
  regRequest_wrapper(Handler handler, std::uint32_t mask) : m_Handler(std::move(handler)), m_Mask(mask) {}

  void operator()(const messages::Message_base& message) const {
    if ((message.getFlags() & m_Mask) == 0) return;
    m_Handler(static_cast<const M&>(message));
  }

 private:
  Handler m_Handler;
  std::uint32_t m_Mask;
};

// A subscription bound to a worker: the same mask rule; on the worker's
// thread the handler runs at once, elsewhere it gets a copy of the message
// on the worker. The handler is shared by the subscription and its posted
// copies, so a post copies the message and a pointer, not the handler.
template <class M, class Handler>
class workerBound_wrapper {
 public:
  workerBound_wrapper(Handler handler, std::uint32_t mask, std::shared_ptr<const WorkerBinding> binding)
      : m_Handler(std::make_shared<const Handler>(std::move(handler))), m_Mask(mask), m_Binding(std::move(binding)) {}

  void operator()(const messages::Message_base& message) const {
    if ((message.getFlags() & m_Mask) == 0) return;
    const M& typed = static_cast<const M&>(message);
    if (m_Binding->isHere()) {
      (*m_Handler)(typed);
      return;
    }
    m_Binding->post([handler = m_Handler, copy = typed]() { (*handler)(copy); });
  }

 private:
  std::shared_ptr<const Handler> m_Handler;
  std::uint32_t m_Mask;
  std::shared_ptr<const WorkerBinding> m_Binding;
};

template <class M>
class opWrapper_templ : public SignalCore {
 public:
  using Function = boost::function<void(const M&)>;

  // A handler together with the objects its subscription follows.
  class Slot {
   public:
    template <class F, class = std::enable_if_t<!std::is_same<std::decay_t<F>, Slot>::value>>
    Slot(F&& handler) : m_Function(std::forward<F>(handler)) {}  // NOLINT: converts like a signal slot

    template <class T>
    Slot& track_foreign(const std::weak_ptr<T>& object) {
      m_Tracked.push_back(object);
      return *this;
    }
    template <class T>
    Slot& track_foreign(const std::shared_ptr<T>& object) {
      return track_foreign(std::weak_ptr<T>(object));
    }

    const Function& slot_function() const { return m_Function; }
    const TrackedObjects& tracked() const { return m_Tracked; }

   private:
    Function m_Function;
    TrackedObjects m_Tracked;
  };

  boost::signals2::connection connect(const Slot& slot) {
    return connectUntyped(regRequest_wrapper<M, Function>(slot.slot_function(), kAllFlags), slot.tracked());
  }

  // A plain function object goes in as it is, with no second wrapper.
  template <class Handler>
  boost::signals2::connection connectHandler(Handler&& handler) {
    using Plain = std::decay_t<Handler>;
    if constexpr (std::is_same<Plain, Slot>::value) {
      return connect(handler);
    } else {
      return connectUntyped(regRequest_wrapper<M, Plain>(std::forward<Handler>(handler), kAllFlags), {});
    }
  }

  // Bound to the worker (WorkerBinding.h); a null worker connects as above.
  template <class Handler>
  boost::signals2::connection connectHandlerOn(const std::shared_ptr<Worker>& worker, Handler&& handler) {
    if (!worker) return connectHandler(std::forward<Handler>(handler));
    using Plain = std::decay_t<Handler>;
    if constexpr (std::is_same<Plain, Slot>::value) {
      return connectBound(worker, handler.slot_function(), handler.tracked());
    } else {
      return connectBound(worker, Plain(std::forward<Handler>(handler)), {});
    }
  }

 private:
  static constexpr std::uint32_t kAllFlags = 0xFFFFFFFFu;

  template <class F>
  boost::signals2::connection connectBound(const std::shared_ptr<Worker>& worker, F handler,
                                           const TrackedObjects& tracked) {
    auto binding = std::make_shared<WorkerBinding>(worker, tracked);
    boost::signals2::connection subscription =
        connectUntyped(workerBound_wrapper<M, F>(std::move(handler), kAllFlags, binding), tracked);
    binding->setSubscription(subscription);
    return subscription;
  }
};

}  // namespace framework
