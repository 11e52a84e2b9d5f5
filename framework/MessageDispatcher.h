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
//
// Closing (closeAfterSends): the owner that is about to cut every
// subscription (an entity's shutdown on "ProcessingWorker") first closes the
// dispatcher. A send that had begun by then still reaches every handler it
// began with, because the cut waits for the last such send to end: it goes
// on at once when none is in progress, otherwise on the thread that ends the
// last one. Nothing ever blocks on it. Sends that begin once the dispatcher
// is closed deliver nothing. Each send counts itself in and out: two atomic
// steps on one word of the dispatcher.
#include <array>
#include <atomic>
#include <boost/function.hpp>
#include <cstdint>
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

  using AfterSends = boost::function<void()>;
  // Closes the dispatcher (see above). True when no send was in progress, or
  // the dispatcher was closing already: the caller goes on at once and
  // `later` is dropped. False when sends are in progress: `later` runs once,
  // on the thread that ends the last of them.
  bool closeAfterSends(AfterSends later);
  // Opens a closed dispatcher again (an entity brought up once more).
  void reopen();
  bool isClosed() const { return (m_SendState.load(std::memory_order_acquire) & kClosed) != 0; }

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

  // m_SendState: the sends in progress in the low bits, and two flags.
  static constexpr std::uint32_t kClosing = 0x80000000u;
  static constexpr std::uint32_t kClosed = 0x40000000u;
  static constexpr std::uint32_t kCountMask = kClosed - 1;
  void endSend() const;
  // Exactly one caller wins the step from closing to closed and runs the cut.
  bool takeClose() const;

  std::atomic<bool> m_Disabled{false};
  mutable std::atomic<std::uint32_t> m_SendState{0};
  // Written before the closing flag is set, read by whoever takes the close:
  // the atomic steps on m_SendState order the two.
  mutable std::unique_ptr<AfterSends> m_AfterSends;
  mutable std::shared_mutex m_Lock;
  std::unique_ptr<Table> m_Table;
};

}  // namespace framework
