#pragma once
// The frame's scene, a part of Graphics: the light, the effect handler with
// its shadow and glow entries, the view from above (the alternate view) and
// the crosshair. Everything runs on the render thread.
#include <cstdint>
#include <atomic>
#include <list>
#include <memory>

#include "framework/math/GrelkVector.h"
#include "framework/rendering/IrrlichtInclude.h"

namespace framework {
class Entity;
namespace component {
class NodeComponent;
}
namespace irrlicht {
class EffectHandler;
}
}  // namespace framework

namespace grelk {

class DepthPrepass;

class FrameRenderer {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;

  FrameRenderer();
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Makes the effect handler on a new device.
  void create(irr::IrrlichtDevice* device);
  // The scene's one light, which the shadow light and the sun follow.
  void addLight();
  // The shadow light at the light, ambient colour and glow targets.
  void setupEffects();
  // Forgets every entry and the light (the scene is cleared after it).
  void clear();
  // Drops what was made on the device, before the device goes.
  void release();

  // Any thread.
  bool toggleEffects();
  bool areEffectsOn() const { return m_EffectsOn.load(); }

  // The scene through the effects (or plainly with them off), the alternate
  // view into its corner; one clear colour for both, since with effects on
  // the screen shows the effect handler's scene buffer.
  void drawScene(irr::video::SColor clear, const std::shared_ptr<framework::Entity>& player);
  void drawCrosshair();

  // The view from above; the camera comes back to the player's after each
  // drawing of it.
  void toggleAlternateView(const std::shared_ptr<framework::Entity>& player,
                           irr::scene::ICameraSceneNode* playerCamera);
  bool isAlternateViewOn() const { return m_AlternateViewOn; }

  // Shadow and glow entries of a node, each entered once.
  void addShadowNode(irr::scene::ISceneNode* node, std::int32_t filterType, std::int32_t shadowMode);
  void removeShadowNode(irr::scene::ISceneNode* node);
  void addGlowNode(irr::scene::ISceneNode* node);
  void removeGlowNode(irr::scene::ISceneNode* node);
  std::size_t getShadowNodeCount() const { return m_ShadowNodes.size(); }
  std::size_t getGlowNodeCount() const { return m_GlowNodes.size(); }

  irr::scene::ILightSceneNode* getLight() const { return m_Light; }
  framework::irrlicht::EffectHandler* getEffectHandler() const { return m_EffectHandler.get(); }

 private:
  void rebuildAlternateView(const std::shared_ptr<framework::Entity>& player);
  void renderAlternateView(irr::video::SColor clear, const std::shared_ptr<framework::Entity>& player);

  irr::video::IVideoDriver* m_Driver = nullptr;
  irr::scene::ISceneManager* m_SceneManager = nullptr;
  irr::scene::ILightSceneNode* m_Light = nullptr;
  std::unique_ptr<framework::irrlicht::EffectHandler> m_EffectHandler;
  std::atomic<bool> m_EffectsOn{true};  // switched from any thread
  std::list<irr::scene::ISceneNode*> m_ShadowNodes;
  std::list<irr::scene::ISceneNode*> m_GlowNodes;
  irr::scene::ICameraSceneNode* m_AlternateCamera = nullptr;
  irr::scene::ICameraSceneNode* m_MainCamera = nullptr;
  irr::video::ITexture* m_AlternateTexture = nullptr;
  bool m_AlternateViewOn = false;
  std::uint32_t m_AlternateTextureSize = 0;
  std::shared_ptr<framework::component::NodeComponent> m_AlternateMarker;
  // Kept (grabbed) across scene clears, put back under the root each frame.
  DepthPrepass* m_DepthPrepass = nullptr;
};

}  // namespace grelk
