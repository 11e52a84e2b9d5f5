/*
 * Shows an integer as a text node and swaps that node when the value changes. removeText takes the
 * old node off the entity, and updateText builds one from the stored value and attaches it;
 * setValue and the init hook run them in that order.
 */
#include "game/items/objects/TextNode.h"

#include "framework/NodeComponent.h"

namespace grelk {

TextNode::TextNode(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing)
    : framework::Entity(position, processing) {
  // A plain pointer: the hook list belongs to this entity and dies with it.
  getHooks().addInitHook([this] {
    removeText();
    updateText();
  });
}

TextNode::~TextNode() = default;

std::wstring TextNode::formatValue(std::int32_t value) { return std::to_wstring(value); }

void TextNode::updateText() {
  const NodePtr node = createTextNode(getPosition(), formatValue(getValue()));
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_TextNode = node;
  }
  if (node) addComponent(node);
}

void TextNode::removeText() {
  const NodePtr node = getTextNode();
  if (node) removeComponent(node);
}

void TextNode::setValue(std::int32_t value) {
  // The old node has to go first: updateText overwrites m_TextNode, and with it the pointer needed
  // for the removal.
  removeText();
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Value = value;
  }
  updateText();
}

std::int32_t TextNode::getValue() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Value;
}

NodePtr TextNode::getTextNode() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_TextNode;
}

}  // namespace grelk
