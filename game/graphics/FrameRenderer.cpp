/*
 * Draws one frame of the 3D scene, through the effect handler or plainly, and can add a small
 * picture seen from behind and above the player. create() has to come first, since the other steps
 * use the driver and scene manager it stores; addLight() belongs before setupEffects(), which
 * reads the light's position. Shadow and glow nodes are kept in lists beside the effect handler's
 * own entries, so that duplicates are refused and clear() can take each entry back. release() ends
 * the use of the device.
 */
#include "game/graphics/FrameRenderer.h"

#include <algorithm>

#include "framework/Entity.h"
#include "game/graphics/AtomicToggle.h"
#include "game/scene/DepthPrepass.h"
#include "framework/NodeComponent.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/TargetClear.h"
#include "game/scene/NodeFactory.h"

namespace grelk {

using namespace irr;

namespace {

// Narrows to float and drops the fourth component, which the engine's vectors do not have.
core::vector3df toEngine(const FrameRenderer::Vector& v) {
  return core::vector3df(static_cast<f32>(v.x), static_cast<f32>(v.y), static_cast<f32>(v.z));
}

}  // namespace

FrameRenderer::FrameRenderer() = default;

// release() let go of the engine's objects while the device was there.
FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::create(IrrlichtDevice* device) {
  m_Driver = device->getVideoDriver();
  m_SceneManager = device->getSceneManager();
  // The reference from new is kept here, so the node outlives a clearing of the scene until
  // release() drops it.
  m_DepthPrepass = new DepthPrepass(nullptr, m_SceneManager);
  m_EffectHandler = std::make_unique<framework::irrlicht::EffectHandler>(device, m_Driver->getScreenSize());
}

void FrameRenderer::addLight() {
  m_Light = m_SceneManager->addLightSceneNode(nullptr, core::vector3df(0, 160, 0), video::SColorf(1, 1, 1, 1), 320.0f, -1);
  m_Light->setDebugDataVisible(scene::EDS_BBOX_ALL);
}

void FrameRenderer::setupEffects() {
  if (!m_EffectHandler) return;
  // The clear colour is handed over by every frame (drawScene()).
  m_EffectHandler->setAmbientColour(video::SColor(0xffb4b4b4));
  // Without a light the shadow light starts at the same place addLight() uses; drawScene() moves
  // it along later.
  m_EffectHandler->addShadowLight(framework::irrlicht::SShadowLight(
      512, m_Light ? m_Light->getPosition() : core::vector3df(0, 160, 0), core::vector3df(0, 0, 0),
      video::SColorf(1, 1, 1, 1), 10.0f, 176.0f, 89.99f * core::DEGTORAD));
  m_EffectHandler->setGlowEnabled(true);
  m_EffectHandler->createGlowTargets();
}

void FrameRenderer::clear() {
  if (m_EffectHandler) {
    // The entries must go before the lists are emptied: the lists are the record of which nodes to
    // take back from the handler.
    for (scene::ISceneNode* node : m_ShadowNodes) m_EffectHandler->removeShadowEntry(node);
    for (scene::ISceneNode* node : m_GlowNodes) m_EffectHandler->removeGlowNode(node);
  }
  m_ShadowNodes.clear();
  m_GlowNodes.clear();
  // The scene manager deletes the light with the scene; the null makes drawScene() leave the
  // shadow light where it is.
  m_Light = nullptr;
}

void FrameRenderer::release() {
  m_AlternateMarker.reset();
  m_EffectHandler.reset();
  if (m_DepthPrepass) {
    // remove() takes the node out of the scene tree, then drop() gives back the reference held
    // since create().
    m_DepthPrepass->remove();
    m_DepthPrepass->drop();
    m_DepthPrepass = nullptr;
  }
}

bool FrameRenderer::toggleEffects() { return toggleAtomically(m_EffectsOn); }

void FrameRenderer::drawScene(video::SColor clear, const std::shared_ptr<framework::Entity>& player) {
  // The switch is read once, so a toggle from another thread in mid-frame cannot mix the two ways
  // of drawing.
  const bool effects = m_EffectsOn.load() && m_EffectHandler != nullptr;
  if (m_DepthPrepass) m_DepthPrepass->attach();
  if (effects) m_EffectHandler->setClearColour(clear);
  if (effects && m_EffectHandler->getShadowLightCount() > 0) {
    framework::irrlicht::SShadowLight& light = m_EffectHandler->getShadowLight(0);
    if (m_Light) light.setPosition(m_Light->getPosition());
    // Shadows are aimed at the player, so the shadowed area travels along; without a player it
    // stays at the origin.
    light.setTarget(player ? toEngine(player->getPosition()) : core::vector3df(0, 0, 0));
  }
  // This comes before the main drawing because it changes render target and camera, and puts both
  // back when done.
  if (m_AlternateViewOn) renderAlternateView(clear, player);
  if (effects) m_EffectHandler->update();
  else m_SceneManager->drawAll();

  if (m_AlternateViewOn && m_AlternateTexture) {
    const core::dimension2du screen = m_Driver->getScreenSize();
    // Drawn after the scene so that it lies on top, in the upper right corner: on a screen 1280
    // wide it starts at x = 1280 - 256 = 1024.
    m_Driver->draw2DImage(m_AlternateTexture,
                          core::position2di(static_cast<s32>(screen.Width - m_AlternateTextureSize), 0));
  }
}

void FrameRenderer::drawCrosshair() {
  const core::dimension2du size = m_Driver->getScreenSize();
  const s32 cx = static_cast<s32>(size.Width / 2), cy = static_cast<s32>(size.Height / 2);
  // Two bars crossing at the centre, each 2 by 10 pixels: at 800 by 600 the upright one spans x
  // 399 to 401 and y 295 to 305.
  m_Driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(cx - 1, cy - 5, cx + 1, cy + 5));
  m_Driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(cx - 5, cy - 1, cx + 5, cy + 1));
}

// ---------------------------------------------------------------- alternate view

void FrameRenderer::toggleAlternateView(const std::shared_ptr<framework::Entity>& player,
                                        scene::ICameraSceneNode* playerCamera) {
  m_AlternateViewOn = !m_AlternateViewOn;
  // The texture doubles as the sign that the view was built, so later calls only flip the switch.
  if (m_AlternateTexture) return;
  m_MainCamera = playerCamera;
  rebuildAlternateView(player);
}

void FrameRenderer::rebuildAlternateView(const std::shared_ptr<framework::Entity>& player) {
  m_AlternateTextureSize = 256;
  const Vector p = player ? player->getPosition() : Vector();
  const Vector d = player ? player->getDirection() : Vector(0, 0, 1, 0);
  m_AlternateMarker = createSphereNodeAndWait(p, 16, nullptr, 10.0);
  if (player && m_AlternateMarker) {
    player->addComponent(m_AlternateMarker);
    // The marker sphere starts out inactive; renderAlternateView() shows its node just for its own
    // drawing.
    m_AlternateMarker->deactivate();
  }
  m_AlternateCamera =
      m_SceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
  m_AlternateCamera->setNearValue(0.001f);
  m_AlternateCamera->setFarValue(1000.0f);
  m_AlternateCamera->setUpVector(core::vector3df(0, 1, 0));
  // Behind the player along the view direction and raised: a player at the origin looking along +z
  // gives (0, 150, -250).
  m_AlternateCamera->setPosition(toEngine(p - d * 250.0 + Vector(0, 150, 0, 0)));
  m_AlternateCamera->setTarget(toEngine(p));
  // Adding a camera node has just made the new one active, so the player's is put back.
  if (m_MainCamera) m_SceneManager->setActiveCamera(m_MainCamera);
  m_AlternateTexture = m_Driver->addRenderTargetTexture(core::dimension2du(256, 256), "rt", video::ECF_UNKNOWN);
}

void FrameRenderer::renderAlternateView(video::SColor clear, const std::shared_ptr<framework::Entity>& player) {
  if (!m_AlternateTexture || !player) return;
  framework::irrlicht::setClearedRenderTarget(m_Driver, m_AlternateTexture, clear);
  const Vector p = player->getPosition();
  const Vector d = player->getDirection();
  m_AlternateCamera->setPosition(toEngine(p - d * 200.0 + Vector(0, 120, 0, 0)));
  m_AlternateCamera->setTarget(toEngine(p));
  auto marker = framework::irrlicht::asIrrNode(m_AlternateMarker);
  const bool showMarker = marker && marker->getSceneNode();
  // Visible for this pass alone, so that the sphere marks the player from above but does not block
  // the main view.
  if (showMarker) marker->getSceneNode()->setVisible(true);
  m_SceneManager->setActiveCamera(m_AlternateCamera);
  m_SceneManager->drawAll();
  if (showMarker) marker->getSceneNode()->setVisible(false);
  // A null target means the screen again, cleared in the same colour for the main drawing that
  // follows.
  framework::irrlicht::setClearedRenderTarget(m_Driver, nullptr, clear);
  if (m_MainCamera) m_SceneManager->setActiveCamera(m_MainCamera);
}

// ---------------------------------------------------------------- shadow and glow lists

void FrameRenderer::addShadowNode(scene::ISceneNode* node, std::int32_t filterType, std::int32_t shadowMode) {
  // Without a handler the node is not listed either, so the list does not claim entries the
  // handler lacks.
  if (!node || !m_EffectHandler) return;
  // A second call for the same node changes nothing, not even its filter or mode; remove it first
  // to enter it with others.
  if (std::find(m_ShadowNodes.begin(), m_ShadowNodes.end(), node) != m_ShadowNodes.end()) return;
  m_ShadowNodes.push_back(node);
  // Values out of range fall back instead of failing: filter 7 becomes 0 and mode -1 becomes 2.
  const std::int32_t filter = filterType >= 1 && filterType <= 4 ? filterType : 0;
  const std::int32_t mode = shadowMode >= 0 && shadowMode <= 4 ? shadowMode : 2;
  m_EffectHandler->addShadowEntry(node, filter, mode);
}

void FrameRenderer::removeShadowNode(scene::ISceneNode* node) {
  if (!node) return;
  if (m_EffectHandler) m_EffectHandler->removeShadowEntry(node);
  // Removing a node that was never entered leaves the list as it is.
  m_ShadowNodes.remove(node);
}

void FrameRenderer::addGlowNode(scene::ISceneNode* node) {
  if (!node || !m_EffectHandler) return;
  if (std::find(m_GlowNodes.begin(), m_GlowNodes.end(), node) != m_GlowNodes.end()) return;
  m_GlowNodes.push_back(node);
  m_EffectHandler->addGlowNode(node);
}

void FrameRenderer::removeGlowNode(scene::ISceneNode* node) {
  if (!node) return;
  const auto found = std::find(m_GlowNodes.begin(), m_GlowNodes.end(), node);
  // Unlike removeShadowNode(), this asks the handler only about nodes that are in the list.
  if (found == m_GlowNodes.end()) return;
  if (m_EffectHandler) m_EffectHandler->removeGlowNode(node);
  m_GlowNodes.erase(found);
}

}  // namespace grelk
