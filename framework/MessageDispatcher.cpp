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
  // The holder copy keeps the signal alive while its handlers run, even when
  // a handler clears this dispatcher.
  std::shared_ptr<opWrapper> holder = holderOf(message.getMessageId());
  if (holder) holder->emit(message);
}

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
