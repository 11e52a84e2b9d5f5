#pragma once
// A count floating above its owner: a TextNode entity kept at the owner's
// position plus an offset, showing the last total the owner heard (189, as
// an inventory reports it). A new count rebuilds the text; the same count
// again changes nothing. While the text node has not started, the owner's
// moves (136) are not passed on: the text stays where it was made until
// the owner moves again.
//
// Nothing in the game adds it yet; it fits any inventory holder (a catapult
// showing its stones, say).
//
// Threads: init and stop run on the owner's thread; counts and moves come
// on their senders' threads. The last count is an atomic; the text node
// sits behind a small lock that is never held while a message goes out.
// The handlers hold the component weakly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "framework/AI.h"
#include "framework/messages/catalogue/InventoryMessages.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace grelk {

class TextNode;

class TextNodeComponent : public framework::component::AI {
 public:
  // offset: added to the owner's position to place the text. The text node
  // starts showing 0, so the last count starts there too.
  TextNodeComponent(const std::shared_ptr<framework::Entity>& owner, const framework::Vector4d& offset,
                    std::int32_t lastCount = 0);
  ~TextNodeComponent() override;

  void init() override;
  void stop() override;

  void onCount(const InventoryTotalMessage& message);
  void onOwnerMoved(const framework::messages::PositionMessage& message);

  std::int32_t getLastCount() const { return m_LastCount.load(); }
  // Empty before init.
  std::shared_ptr<TextNode> getTextNode() const;

 private:
  const framework::Vector4d m_Offset;
  std::atomic<std::int32_t> m_LastCount;
  mutable std::mutex m_Lock;
  std::shared_ptr<TextNode> m_TextNode;  // guarded by m_Lock
};

}  // namespace grelk
