#pragma once
// Messages to the Graphics side and to scene-node components: materials,
// scene parts, shadows, glows, scale, showing and hiding nodes, the day
// factor, the sky's clouds, the video mode, the window size and the fog. The
// material and component types belong to the rendering layer and are only
// forward-declared.
#include <cstdint>
#include <list>
#include <memory>

#include "framework/messages/Message.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/families/NoticeFamilies.h"
#include "framework/messages/families/VectorMessage.h"

namespace framework {
class Entity;
class Material;
namespace component {
class Component;
}  // namespace component
}  // namespace framework

namespace framework::messages {

// To a scene-node component: shadow off (48) and on (49), the scale (138,
// the scaled vector), queue the node for removal from its entity (144),
// deactivate (147) and activate (148) it.
using ShadowOffMessage = ObjectActionMessage_base<48>;
using ShadowOnMessage = ObjectActionMessage_base<49>;
using ScaleMessage = VectorMessage_base<138>;
using RemoveNodeMessage = Message<144, kWorldMessage>;
using DeactivateNodeMessage = Message<147, kWorldMessage>;
using ActivateNodeMessage = Message<148, kWorldMessage>;

// To Graphics: remove the scene node of a component that has no entity any
// more (146), shadows (149, 150) and glows (151, 152) of scene nodes.
using RemoveSceneNodeMessage = ComponentMessage<146, component::NodeComponent>;
using AddShadowMessage = ShadowMessage_base<149>;
using RemoveShadowMessage = ShadowMessage_base<150>;
using AddGlowMessage = GraphicsEffectMessage_base<151>;
using RemoveGlowMessage = GraphicsEffectMessage_base<152>;

// The sky dome sets up its clouds shader material.
using CloudMaterialMessage = Message<156, kWorldMessage>;

// 143: apply a material to the owner's scene node, with a material index.
class ApplyMaterialMessage : public Message<143, kWorldMessage> {
 public:
  ApplyMaterialMessage() = default;
  ApplyMaterialMessage(const std::shared_ptr<Material>& material, std::int32_t index)
      : m_Material(material), m_Index(index) {}

  std::shared_ptr<Material> getMaterial() const { return m_Material; }
  std::int32_t getIndex() const { return m_Index; }

 private:
  std::shared_ptr<Material> m_Material;
  std::int32_t m_Index = 0;
};

// 145: hand an owner's scene parts to Graphics. The owner is held weakly, so
// a message still queued when the owner dies does not keep it; the parts are
// shared.
class GraphicsAddRemoveMessage : public Message<145, kWorldMessage> {
 public:
  using NodeList = std::list<std::shared_ptr<component::Component>>;

  GraphicsAddRemoveMessage() = default;
  GraphicsAddRemoveMessage(const std::shared_ptr<Entity>& owner, const std::shared_ptr<component::Component>& first)
      : m_Owner(owner), m_Nodes{first} {}

  void addNode(const std::shared_ptr<component::Component>& node) { m_Nodes.push_back(node); }
  // Empty when the owner is gone.
  std::shared_ptr<Entity> getOwner() const { return m_Owner.lock(); }
  NodeList getNodes() const { return m_Nodes; }

 private:
  std::weak_ptr<Entity> m_Owner;
  NodeList m_Nodes;
};

// 153: the day factor, sent by the World every tick.
class DayfactorMessage : public Message<153, kWorldMessage> {
 public:
  DayfactorMessage() = default;
  explicit DayfactorMessage(double dayFactor) : m_DayFactor(dayFactor) {}

  double getDayFactor() const { return m_DayFactor; }

 private:
  double m_DayFactor = 0.0;
};

// 154: re-create the window device with the new video mode.
class SetVideomodeMessage : public Message<154, kApplicationMessage> {};

// Width and height of the window in pixels, then two values that the sender
// sets to 0 and nobody reads.
struct ScreenSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t third = 0;
  std::int32_t fourth = 0;
};

// 155: the window's client size changed.
class ScreenResizeMessage : public Message<155, kApplicationMessage> {
 public:
  ScreenResizeMessage() = default;
  explicit ScreenResizeMessage(const ScreenSize& size) : m_Size(size) {}

  ScreenSize getSize() const { return m_Size; }
  std::int32_t getWidth() const { return m_Size.width; }
  std::int32_t getHeight() const { return m_Size.height; }

 private:
  ScreenSize m_Size;
};

// 157: switch the scene fog on (under water) or off.
class FogMessage : public Message<157, kApplicationMessage> {
 public:
  FogMessage() = default;
  explicit FogMessage(bool enabled) : m_Enabled(enabled) {}

  bool isEnabled() const { return m_Enabled; }

 private:
  bool m_Enabled = false;
};

}  // namespace framework::messages
