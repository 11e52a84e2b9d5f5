#pragma once
// Messages to the Graphics side: materials, scene parts, the day factor,
// the video mode, the window size and the fog. The material and component
// types belong to the rendering layer and are only forward-declared.
#include <cstdint>
#include <list>
#include <memory>

#include "framework/messages/Message.h"

namespace framework {
class Entity;
class Material;
namespace component {
class Component;
}  // namespace component
}  // namespace framework

namespace framework::messages {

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
