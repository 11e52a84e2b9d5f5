#pragma once
// A table of 246 slots, one per message id. send() calls every handler of the
// message's id synchronously on the sending thread, in connection order.
// A subscription made with connectOn is bound to a worker instead: sent on
// that worker's thread it runs at once like the others; sent from another
// thread, a copy of the message is posted to the worker and the handler runs
// there (WorkerBinding.h). Synchronous subscriptions are the default: a
// handler that answers inside the send, or that needs a nested re-send to
// be heard before the sender goes on, stays one.
//
// Slots are created lazily in blocks of 16 so that an object that nobody
// subscribes to (most entities and components) costs a few words, not 246
// shared pointers. The lock guards only the table: a delivery copies the
// slot's holder and releases the lock before any handler runs, so handlers may
// send, connect or even clear on the same dispatcher, and connect() is safe
// while other threads send.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include "framework/messages/Message.h"
#include "framework/opWrapper.h"

namespace framework {

class MessageDispatcher {
 public:
  static constexpr std::size_t kSlotCount = messages::kMessageIdCount;

  MessageDispatcher() = default;
  virtual ~MessageDispatcher();
  MessageDispatcher(const MessageDispatcher&) = delete;
  MessageDispatcher& operator=(const MessageDispatcher&) = delete;

  void send(const messages::Message_base& message) const;

  template <class M, class Handler>
  boost::signals2::connection connect(Handler&& handler) {
    auto holder = std::static_pointer_cast<opWrapper_templ<M>>(
        slotFor(M::id, [] { return std::make_shared<opWrapper_templ<M>>(); }));
    return holder->connectHandler(std::forward<Handler>(handler));
  }

  // Bound to the worker (see above); a null worker makes an ordinary
  // subscription. The handler must hold its owner weakly (connectWeakly
  // does), since a posted copy may run after the owner has gone.
  template <class M, class Handler>
  boost::signals2::connection connectOn(const std::shared_ptr<Worker>& worker, Handler&& handler) {
    auto holder = std::static_pointer_cast<opWrapper_templ<M>>(
        slotFor(M::id, [] { return std::make_shared<opWrapper_templ<M>>(); }));
    return holder->connectHandlerOn(worker, std::forward<Handler>(handler));
  }

  // Disconnects every subscription and empties every slot; connects after it
  // create new holders.
  void clear();
  void setDisabled(bool disabled) { m_Disabled.store(disabled, std::memory_order_relaxed); }
  bool isDisabled() const { return m_Disabled.load(std::memory_order_relaxed); }

  // The holder of an id, or null when nobody subscribed to it (for tests).
  std::shared_ptr<opWrapper> holderOf(std::uint16_t id) const;

 private:
  static constexpr std::size_t kBlockSize = 16;
  static constexpr std::size_t kBlockCount = (kSlotCount + kBlockSize - 1) / kBlockSize;
  using Block = std::array<std::shared_ptr<opWrapper>, kBlockSize>;
  using Table = std::array<std::unique_ptr<Block>, kBlockCount>;

  template <class Factory>
  std::shared_ptr<opWrapper> slotFor(std::uint16_t id, Factory makeHolder) {
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    std::shared_ptr<opWrapper>& slot = slotReference(id);
    if (!slot) slot = makeHolder();
    return slot;
  }
  std::shared_ptr<opWrapper>& slotReference(std::uint16_t id);

  std::atomic<bool> m_Disabled{false};
  mutable std::shared_mutex m_Lock;
  std::unique_ptr<Table> m_Table;
};

}  // namespace framework
