#include "framework/MessageDispatcher.h"

#include <vector>

namespace framework {

MessageDispatcher::~MessageDispatcher() { clear(); }

std::shared_ptr<opWrapper>& MessageDispatcher::slotReference(std::uint16_t id) {
  if (!m_Table) m_Table = std::make_unique<Table>();
  std::unique_ptr<Block>& block = (*m_Table)[id / kBlockSize];
  if (!block) block = std::make_unique<Block>();
  return (*block)[id % kBlockSize];
}

std::shared_ptr<opWrapper> MessageDispatcher::holderOf(std::uint16_t id) const {
  if (id >= kSlotCount) return nullptr;
  std::shared_lock<std::shared_mutex> lock(m_Lock);
  if (!m_Table) return nullptr;
  const std::unique_ptr<Block>& block = (*m_Table)[id / kBlockSize];
  return block ? (*block)[id % kBlockSize] : nullptr;
}

void MessageDispatcher::send(const messages::Message_base& message) const {
  if (isDisabled()) return;
  const std::uint32_t before = m_SendState.fetch_add(1, std::memory_order_acq_rel);
  if ((before & kClosed) == 0) {
    // The holder copy keeps the signal alive while its handlers run, even
    // when a handler clears this dispatcher.
    std::shared_ptr<opWrapper> holder = holderOf(message.getMessageId());
    if (holder) {
      try {
        holder->emit(message);
      } catch (...) {
        endSend();
        throw;
      }
    }
  }
  endSend();
}

void MessageDispatcher::endSend() const {
  const std::uint32_t after = m_SendState.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // The last send of a closing dispatcher ends: the cut it held back runs here.
  if (after != kClosing || !takeClose()) return;
  std::unique_ptr<AfterSends> later = std::move(m_AfterSends);
  if (later && *later) (*later)();
}

bool MessageDispatcher::takeClose() const {
  std::uint32_t expected = kClosing;
  return m_SendState.compare_exchange_strong(expected, kClosing | kClosed, std::memory_order_acq_rel);
}

bool MessageDispatcher::closeAfterSends(AfterSends later) {
  if (m_SendState.load(std::memory_order_acquire) & kClosing) return true;
  m_AfterSends = std::make_unique<AfterSends>(std::move(later));
  const std::uint32_t before = m_SendState.fetch_or(kClosing, std::memory_order_acq_rel);
  if ((before & kClosing) != 0) return true;
  if ((before & kCountMask) != 0) return false;
  // No send in progress. A send that slipped in since ends after us and
  // takes the close itself; then its cut runs there.
  if (!takeClose()) return false;
  m_AfterSends.reset();
  return true;
}

void MessageDispatcher::reopen() { m_SendState.fetch_and(kCountMask, std::memory_order_acq_rel); }

void MessageDispatcher::clear() {
  std::unique_ptr<Table> table;
  {
    std::unique_lock<std::shared_mutex> lock(m_Lock);
    table = std::move(m_Table);
  }
  if (!table) return;
  // Disconnect outside the lock, in id order: a handler's destructor may
  // touch this dispatcher again.
  for (auto& block : *table) {
    if (!block) continue;
    for (auto& holder : *block) {
      if (holder) holder->disconnectAll();
      holder.reset();
    }
  }
}

}  // namespace framework
