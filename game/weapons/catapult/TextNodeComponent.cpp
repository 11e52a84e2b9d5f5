/*
 * Keeps a separate text entity in step with its owner through two messages. init makes the text,
 * stores it, hands it to the processing and then connects the handlers; from there a new total
 * goes to setValue and a move is forwarded with the offset added. stop must take the text out
 * itself, because the text is an entity of its own and not a component of the owner.
 */
#include "game/weapons/catapult/TextNodeComponent.h"

#include "framework/Entity.h"
#include "framework/LifecycleHooks.h"
#include "framework/Processing.h"
#include "game/items/objects/TextNode.h"

namespace grelk {

TextNodeComponent::TextNodeComponent(const std::shared_ptr<framework::Entity>& owner,
                                     const framework::Vector4d& offset, std::int32_t lastCount)
    : framework::component::AI(owner), m_Offset(offset), m_LastCount(lastCount) {}

TextNodeComponent::~TextNodeComponent() = default;

void TextNodeComponent::init() {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  const auto textNode = std::make_shared<TextNode>(getPosition(), processing);
  {
    // Stored before the handlers are connected below, so the first message they bring already
    // finds the text.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TextNode = textNode;
  }
  if (processing) processing->addEntity(textNode);

  namespace m = framework::messages;
  const std::weak_ptr<TextNodeComponent> weak = std::static_pointer_cast<TextNodeComponent>(getSelf());
  connect<InventoryTotalMessage>([weak](const InventoryTotalMessage& message) {
    if (const auto self = weak.lock()) self->onCount(message);
  });
  connect<m::PositionMessage>([weak](const m::PositionMessage& message) {
    if (const auto self = weak.lock()) self->onOwnerMoved(message);
  });
}

void TextNodeComponent::stop() {
  if (const std::shared_ptr<TextNode> textNode = getTextNode()) textNode->removeFromProcessing();
}

void TextNodeComponent::onCount(const InventoryTotalMessage& message) {
  const std::int32_t count = message.getCount();
  // exchange stores the new total and returns the old one in one step, so if two threads report
  // the same new total at once, just one rebuilds the text.
  if (m_LastCount.exchange(count) == count) return;
  // setValue takes the old text away, keeps the count and builds the new one.
  if (const std::shared_ptr<TextNode> textNode = getTextNode()) textNode->setValue(count);
}

void TextNodeComponent::onOwnerMoved(const framework::messages::PositionMessage& message) {
  const std::shared_ptr<TextNode> textNode = getTextNode();
  if (!textNode || textNode->getStage() != framework::LifecycleHooks::Started) return;
  // The factor goes on unchanged. With an offset of (0, 2, 0), an owner at (5, 1, 5) puts the text
  // at (5, 3, 5).
  textNode->sendMessage(framework::messages::PositionMessage(message.getFactor(), message.getVector() + m_Offset));
}

std::shared_ptr<TextNode> TextNodeComponent::getTextNode() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_TextNode;
}

}  // namespace grelk
