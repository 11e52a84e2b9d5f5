#pragma once
// The scene-node component over the rendering engine: wraps one engine scene
// node, follows its entity's position, orientation and scale messages, shows
// and hides the node with the component's active state, dresses it with
// materials, plays model animations, asks Graphics for shadows by message
// and copies a model's mesh into the game's own records.
//
// Threads: the engine node is touched on the render thread only. Operations
// called elsewhere are queued there (they do not wait); getMeshCollection
// waits for its answer. A node made empty ignores everything until the node
// factory fills it on the render thread.
#include <atomic>
#include <memory>

#include "framework/NodeComponent.h"
#include "framework/messages/catalogue/MovementMessages.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Material;
class GrelkMesh;
class Worker;
}  // namespace framework

namespace framework::irrlicht {

class IrrUtils;

// Puts an animation that was played once back on frame 0.
class AnimationCallback : public irr::scene::IAnimationEndCallBack {
 public:
  void OnAnimationEnd(irr::scene::IAnimatedMeshSceneNode* node) override;
};

class IrrNode : public framework::component::NodeComponent {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;

  // No shadow is configured until setShadowMode or addShadow.
  static constexpr int kNoFilter = 6;
  static constexpr int kNoShadowMode = 5;

  IrrNode(irr::scene::ISceneNode* node, const std::shared_ptr<IrrUtils>& utils);
  ~IrrNode() override;

  void init() override;
  void stop() override;
  void onActivate() override;
  void onDeactivate() override;

  void removeSceneNode() override;
  void setMaterial(const std::shared_ptr<framework::Material>& material, int materialIndex) override;
  void setWireframe() override;
  void playAnimation(int firstFrame, int lastFrame, int speed) override;
  void loopAnimation(int firstFrame, int lastFrame, int speed) override;
  void setVisible(bool visible) override;
  void setPosition(const Vector& position) override;
  void setShadowMode(int filterType, int shadowMode) override;
  void removeShadow() override;
  void addShadow() override;
  void setScale(const Vector& scale) override;
  void setRotation(const Vector& rotation) override;
  void handlePositionMessage(const framework::messages::PositionMessage& message) override;
  void handleRotationMessage(const framework::messages::OrientationMessage& message) override;
  std::shared_ptr<framework::GrelkMesh> getMeshCollection() override;

  void sendShadow();

  // The engine node. The wrapper owns one reference to it (the one the
  // factory made it with) and lets it go when the node is replaced, removed
  // or the wrapper ends. setSceneNode: render thread only; it takes over the
  // new node's reference and drops the old node's.
  irr::scene::ISceneNode* getSceneNode() const { return m_SceneNode.load(); }
  void setSceneNode(irr::scene::ISceneNode* node);
  const std::shared_ptr<IrrUtils>& getUtils() const { return m_Utils; }

  bool isShadowOn() const { return m_ShadowOn.load(); }
  int getFilterType() const { return m_FilterType.load(); }
  int getShadowMode() const { return m_ShadowMode.load(); }

  // Steps of setMaterial, render thread only.
  void fillMaterialLayers(const std::shared_ptr<framework::Material>& material, irr::video::SMaterial& engine);
  // `engine`: the engine material with its textures set; the terrain
  // programs are built for the layers it shares (sharedTextureLayers).
  void applyShaderMaterial(const std::shared_ptr<framework::Material>& material,
                           const irr::video::SMaterial& engine);
  // The whole of setMaterial, render thread only.
  void applyMaterialNow(const std::shared_ptr<framework::Material>& material, int materialIndex);

 private:
  std::shared_ptr<IrrNode> self();
  // The thread that owns the engine node: the scene factory's render worker
  // (none without utils or factory, and then nothing is queued).
  std::shared_ptr<framework::Worker> renderWorker() const;
  // Runs work on the render thread with this node kept alive: at once when
  // already there, queued otherwise.
  void onRenderThread(std::function<void(IrrNode&)> work);

  std::atomic<irr::scene::ISceneNode*> m_SceneNode;
  std::shared_ptr<IrrUtils> m_Utils;
  std::atomic<bool> m_ShadowOn{false};
  std::atomic<int> m_FilterType{kNoFilter};
  std::atomic<int> m_ShadowMode{kNoShadowMode};
};

// The node that holds the engine's camera; otherwise an IrrNode like any other.
class IrrCameraNode : public IrrNode {
 public:
  using IrrNode::IrrNode;
  ~IrrCameraNode() override = default;

  irr::scene::ICameraSceneNode* getCamera() const {
    return static_cast<irr::scene::ICameraSceneNode*>(getSceneNode());
  }
};

// The engine node behind a node component; null for any other kind of node.
inline std::shared_ptr<IrrNode> asIrrNode(const std::shared_ptr<framework::component::NodeComponent>& node) {
  return std::dynamic_pointer_cast<IrrNode>(node);
}

// GrelkVector -> engine vector (x, y and z as floats).
inline irr::core::vector3df toEngine(const framework::GrelkVector<4, double, 0>& v) {
  return irr::core::vector3df(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

}  // namespace framework::irrlicht
