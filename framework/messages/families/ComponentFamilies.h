#pragma once
// Families that hand a component, a scene node or a physics constraint to a
// container (Physics, Graphics). The payload types belong to the rendering
// and physics layers; they are only forward-declared here, since a shared
// pointer needs no complete type to be copied or released.
#include <cstdint>
#include <memory>

#include "framework/messages/Message.h"

namespace framework {
class Constraint_base;
namespace component {
class NodeComponent;
}  // namespace component
}  // namespace framework

namespace framework::messages {

// A component of type T (a physics body entering or leaving the world, a
// scene node that lost its entity).
template <std::uint16_t N, class T>
class ComponentMessage : public Message<N, kWorldMessage> {
 public:
  ComponentMessage() = default;
  explicit ComponentMessage(const std::shared_ptr<T>& component) : m_Component(component) {}

  std::shared_ptr<T> getComponent() const { return m_Component; }

 private:
  std::shared_ptr<T> m_Component;
};

// A physics constraint to add to (128) or remove from (129) the world.
template <std::uint16_t N>
class ConstraintMessage : public Message<N, kWorldMessage> {
 public:
  ConstraintMessage() = default;
  explicit ConstraintMessage(const std::shared_ptr<Constraint_base>& constraint)
      : m_Constraint(constraint) {}

  std::shared_ptr<Constraint_base> getConstraint() const { return m_Constraint; }

 private:
  std::shared_ptr<Constraint_base> m_Constraint;
};

// A shadow request (149, with the node's own filter and mode) or removal
// (150, built with 0 and 2).
template <std::uint16_t N>
class ShadowMessage_base : public Message<N, kWorldMessage> {
 public:
  ShadowMessage_base() = default;
  ShadowMessage_base(const std::shared_ptr<component::NodeComponent>& node, std::int32_t filterType,
                     std::int32_t shadowMode)
      : m_Node(node), m_FilterType(filterType), m_ShadowMode(shadowMode) {}

  std::shared_ptr<component::NodeComponent> getNode() const { return m_Node; }
  std::int32_t getFilterType() const { return m_FilterType; }
  std::int32_t getShadowMode() const { return m_ShadowMode; }

 private:
  std::shared_ptr<component::NodeComponent> m_Node;
  std::int32_t m_FilterType = 0;
  std::int32_t m_ShadowMode = 0;
};

// A scene node to glow (151) or to stop glowing (152).
template <std::uint16_t N>
class GraphicsEffectMessage_base : public Message<N, kWorldMessage> {
 public:
  GraphicsEffectMessage_base() = default;
  explicit GraphicsEffectMessage_base(const std::shared_ptr<component::NodeComponent>& node)
      : m_Node(node) {}

  std::shared_ptr<component::NodeComponent> getNode() const { return m_Node; }

 private:
  std::shared_ptr<component::NodeComponent> m_Node;
};

}  // namespace framework::messages
