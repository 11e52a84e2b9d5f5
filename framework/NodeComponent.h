#pragma once
// The scene node of an entity, as game code sees it: a component that
// declares the node operations and does nothing by default. The rendering
// layer implements it (framework::irrlicht::IrrNode); entities only ever hold
// a shared pointer to this base, so game code never touches the engine.
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/Component.h"
#include "framework/messages/catalogue/MovementMessages.h"

namespace framework {
class Material;
class GrelkMesh;
}  // namespace framework

namespace framework::component {

class NodeComponent : public Component {
 public:
  NodeComponent() = default;
  ~NodeComponent() override = default;

  virtual void removeSceneNode() {}
  virtual void setMaterial(const std::shared_ptr<framework::Material>& /*material*/, int /*materialIndex*/) {}
  virtual void setWireframe() {}
  virtual void playAnimation(int /*firstFrame*/, int /*lastFrame*/, int /*speed*/) {}
  virtual void loopAnimation(int /*firstFrame*/, int /*lastFrame*/, int /*speed*/) {}
  virtual void setVisible(bool /*visible*/) {}
  virtual void setPosition(const framework::GrelkVector<4, double, 0>& /*position*/) {}
  virtual void setShadowMode(int /*filterType*/, int /*shadowMode*/) {}
  virtual void removeShadow() {}
  virtual void addShadow() {}
  virtual void setScale(const framework::GrelkVector<4, double, 0>& /*scale*/) {}
  // Angles about x, y and z in degrees.
  virtual void setRotation(const framework::GrelkVector<4, double, 0>& /*rotation*/) {}
  // A yes/no question nothing in the game asks; every node answers no.
  virtual bool isSpecialNode() const { return false; }

  virtual void handlePositionMessage(const framework::messages::PositionMessage& message) = 0;
  virtual void handleRotationMessage(const framework::messages::OrientationMessage& message) = 0;
  // The node's model mesh in the game's own records (empty when it has none).
  virtual std::shared_ptr<framework::GrelkMesh> getMeshCollection() = 0;
};

}  // namespace framework::component
