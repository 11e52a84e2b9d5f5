#pragma once
// A number floating in the world at the entity's position. Changing the
// value replaces the shown text node.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Entity.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

class TextNode : public framework::Entity {
 public:
  TextNode(const framework::Vector4d& position, const std::shared_ptr<framework::Processing>& processing);
  ~TextNode() override;

  // The whole value, whatever its length: a fixed buffer would cut or
  // overrun the largest 32-bit numbers.
  static std::wstring formatValue(std::int32_t value);

  void updateText();
  void removeText();
  void setValue(std::int32_t value);

  std::int32_t getValue() const;
  NodePtr getTextNode() const;

 private:
  // setValue may come from the thread of whoever counts, while the node is
  // read elsewhere; no message goes out under the lock.
  mutable std::mutex m_Lock;
  NodePtr m_TextNode;        // guarded by m_Lock
  std::int32_t m_Value = 0;  // guarded by m_Lock
};

}  // namespace grelk
