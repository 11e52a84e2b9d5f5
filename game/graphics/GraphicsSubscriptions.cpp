// The Graphics container's subscriptions on the process-wide bus. Every
// handler runs on the sender's thread; whatever touches the engine is handed
// to the render thread (at once when the sender already is that thread,
// queued otherwise), and nobody waits for it.
#include "framework/Entity.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/ThreadCheck.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "framework/messages/families/ComponentFamilies.h"
#include "framework/messages/families/EntityFamilies.h"
#include "framework/rendering/IrrNode.h"
#include "game/graphics/DebugOverlay.h"
#include "game/graphics/FrameRenderer.h"
#include "game/graphics/Graphics.h"
#include "game/graphics/GraphicsDevice.h"

namespace grelk {

using namespace irr;
using framework::irrlicht::asIrrNode;
namespace msg = framework::messages;

namespace {

// Called inside the posted jobs, so the scene node is looked up when the job runs, not when the
// message came. A null node reaches the renderer as a null scene node.
scene::ISceneNode* sceneNodeOf(const Graphics::IrrNodePtr& node) { return node ? node->getSceneNode() : nullptr; }

}  // namespace

// Connects nothing without a Processing. The two game messages run openSettings on the sender's
// thread, which its locks allow; the camera keeps its field of view until loadSettings.
void Graphics::connectFirstSubscriptions() {
  const std::shared_ptr<framework::Processing> p = processing();
  if (!p) return;
  framework::MessageDispatcher& bus = p->getDispatcher();
  keepConnection(bus.connect<NewGameMessage>([this](const NewGameMessage&) { openSettings(); }));
  keepConnection(bus.connect<LoadGameMessage>([this](const LoadGameMessage&) { openSettings(); }));
  keepConnection(bus.connect<msg::RemoveSceneNodeMessage>(
      [this](const msg::RemoveSceneNodeMessage& m) {
        handleNodeComponentMessage(m.getComponent());
      }));
}

// The handlers hold a bare this, so the connections kept here must end before the container does.
void Graphics::connectRemainingSubscriptions() {
  const std::shared_ptr<framework::Processing> p = processing();
  if (!p) return;
  framework::MessageDispatcher& bus = p->getDispatcher();
  keepConnection(bus.connect<msg::FogMessage>([this](const msg::FogMessage& m) { handleFogMessage(m); }));
  keepConnection(bus.connect<msg::AddShadowMessage>(
      [this](const msg::AddShadowMessage& m) { handleAddShadowMessage(m); }));
  keepConnection(bus.connect<msg::RemoveShadowMessage>(
      [this](const msg::RemoveShadowMessage& m) { handleRemoveShadowMessage(m); }));
  keepConnection(
      bus.connect<msg::DayfactorMessage>([this](const msg::DayfactorMessage& m) { handleDayfactorMessage(m); }));
  keepConnection(bus.connect<msg::HealthFractionMessage>(
      [this](const msg::HealthFractionMessage& m) { handleBuddyFactorMessage(m); }));
  keepConnection(
      bus.connect<msg::SetVideomodeMessage>([this](const msg::SetVideomodeMessage& m) { recreateDevice(m); }));
  keepConnection(bus.connect<msg::ScreenResizeMessage>(
      [this](const msg::ScreenResizeMessage& m) { handleScreenResizeMessage(m); }));
  keepConnection(bus.connect<msg::AddGlowMessage>(
      [this](const msg::AddGlowMessage& m) { handleAddGlowMessage(m); }));
  keepConnection(bus.connect<msg::RemoveGlowMessage>(
      [this](const msg::RemoveGlowMessage& m) { handleRemoveGlowMessage(m); }));
  keepConnection(bus.connect<msg::GraphicsAddRemoveMessage>(
      [this](const msg::GraphicsAddRemoveMessage& m) { handleGraphicsAddRemoveMessage(m); }));
  keepConnection(bus.connect<framework::input::SetMouseCursorPositionMessage>(
      [this](const framework::input::SetMouseCursorPositionMessage& m) {
        // Read out here because a queued job may run after the message is gone.
        const s32 x = m.getX(), y = m.getY();
        invoke([this, x, y] {
          if (const std::shared_ptr<WindowCursor> cursor = m_Input ? m_Input->getCursor() : nullptr) cursor->moveTo(x, y);
        });
      }));
  keepConnection(bus.connect<framework::input::SetRelativeMouseCursorPositionMessage>(
      [this](const framework::input::SetRelativeMouseCursorPositionMessage& m) {
        // The message gives a speed in pixels per second, scaled by the length of the last World
        // tick. The casts cut towards zero: 300 over a tick of 0.016 s is 4.8 and moves 4 pixels,
        // while 50 gives 0.8 and moves none. Without an environment the tick is 0 and the cursor
        // stays put.
        const double tick = m_Environment ? m_Environment->getLastTickSeconds() : 0.0;
        const int dx = static_cast<int>(m.getX() * tick), dy = static_cast<int>(m.getY() * tick);
        invoke([this, dx, dy] {
          if (m_Input) m_Input->moveCursorBy(dx, dy);
        });
      }));
  keepConnection(bus.connect<framework::input::InjectLeftMouseClickDownMessage>(
      [this](const framework::input::InjectLeftMouseClickDownMessage&) { postLeftMouseDown(); }));
  keepConnection(bus.connect<framework::input::InjectLeftMouseClickUpMessage>(
      [this](const framework::input::InjectLeftMouseClickUpMessage&) { postLeftMouseUp(); }));
  keepConnection(bus.connect<msg::KeyMessage>([this](const msg::KeyMessage& m) { handleKeyMessage(m); }));
}

void Graphics::handleNodeComponentMessage(const std::shared_ptr<framework::component::NodeComponent>& node) {
  removeNodeComponent(node);
}

void Graphics::removeNodeComponent(const std::shared_ptr<framework::component::NodeComponent>& node) {
  // The job captures the component itself and not this, so the component lives at least until its
  // scene node is removed. One that is no IrrNode is passed over.
  post([node] {
    if (Graphics::IrrNodePtr irrNode = asIrrNode(node)) irrNode->removeSceneNode();
  });
}

// Needs no hand-over to the render thread: setDayFactor only works out a colour and stores it in
// m_DayColour, which render() loads for its next frame. A factor of 1 gives red 124, green 73 and
// blue 85.
void Graphics::handleDayfactorMessage(const msg::DayfactorMessage& message) { setDayFactor(message.getDayFactor()); }

void Graphics::recreateDevice(const msg::SetVideomodeMessage&) {
  // The device belongs to the render thread like everything built on it.
  invoke([this] {
    const video::E_DRIVER_TYPE driverType = m_Environment ? m_Environment->getDriverType() : video::EDT_OPENGL;
    const core::dimension2du size = m_Environment ? m_Environment->getWindowSize() : core::dimension2du(1200, 800);
    // The device gets a bare pointer to the input, so m_Input must stay alive while the device can
    // still deliver events. A failed create leaves m_Device as it was.
    if (m_Device->create(driverType, size, m_Input.get())) GRELK_INFO("Graphics device recreated");
  });
}

void Graphics::handleFogMessage(const msg::FogMessage& message) {
  const bool on = message.isEnabled();
  post([this, on] { setFog(on); });
}

void Graphics::handleAddShadowMessage(const msg::AddShadowMessage& message) {
  // The job holds its own node and numbers, as the message may not outlive this call; the three
  // handlers below do the same with their node.
  IrrNodePtr node = asIrrNode(message.getNode());
  const std::int32_t filter = message.getFilterType(), mode = message.getShadowMode();
  post([this, node, filter, mode] { m_Renderer->addShadowNode(sceneNodeOf(node), filter, mode); });
}

void Graphics::handleRemoveShadowMessage(const msg::RemoveShadowMessage& message) {
  IrrNodePtr node = asIrrNode(message.getNode());
  post([this, node] { m_Renderer->removeShadowNode(sceneNodeOf(node)); });
}

void Graphics::handleAddGlowMessage(const msg::AddGlowMessage& message) {
  IrrNodePtr node = asIrrNode(message.getNode());
  post([this, node] { m_Renderer->addGlowNode(sceneNodeOf(node)); });
}

void Graphics::handleRemoveGlowMessage(const msg::RemoveGlowMessage& message) {
  IrrNodePtr node = asIrrNode(message.getNode());
  post([this, node] { m_Renderer->removeGlowNode(sceneNodeOf(node)); });
}

void Graphics::handleBuddyFactorMessage(const msg::HealthFractionMessage& message) {
  const std::shared_ptr<framework::Entity> entity = message.getEntity();
  if (!entity) return;
  const auto key = static_cast<std::int32_t>(entity->getKey());
  const double factor = message.getFactor();
  std::int32_t count = 0;
  {
    std::lock_guard<std::mutex> lock(m_BuddyLock);
    // A factor of zero or less takes the entity out and ends here, so a count goes out only after
    // a positive factor.
    if (factor <= 0) {
      m_BuddyFactors.erase(key);
      return;
    }
    // A later report overwrites the earlier one under the same key, so the size counts entities,
    // not messages: reports from entities 5, 8 and 5 again give counts of 1, 2 and 2.
    m_BuddyFactors[key] = factor;
    count = static_cast<std::int32_t>(m_BuddyFactors.size());
  }
  // Sent outside the lock: a subscriber may send again on the same bus.
  if (auto p = processing()) p->send(BuddyNumberMessage(count));
}

void Graphics::handleScreenResizeMessage(const msg::ScreenResizeMessage&) {
  // checkWindowSize sends this message on the render thread ahead of render(), so the overlay is
  // laid out for the new size before that frame draws it.
  invoke([this] { m_Overlay->layout(); });
}

void Graphics::handleGraphicsAddRemoveMessage(const msg::GraphicsAddRemoveMessage& message) {
  const msg::GraphicsAddRemoveMessage copy = message;
  invoke([this, copy] { replaceSceneParts(copy); });
}

void Graphics::replaceSceneParts(const msg::GraphicsAddRemoveMessage& message) {
  TARVOK_EXPECT_WORKER(getWorker());
  const std::shared_ptr<framework::Entity> owner = message.getOwner();
  if (!owner) return;
  // The removal goes first: sent after the loop, it could reach the parts just added as well.
  owner->sendMessage(msg::RemoveNodeMessage());
  for (const auto& part : message.getNodes()) owner->addComponent(part);
}

void Graphics::handleKeyMessage(const msg::KeyMessage& message) {
  if (!message.isPressed() || !message.isRepeat()) return;
  const std::int32_t key = message.getKey();
  invoke([this, key] {
    // The steps are in radians and act on the active camera. setFieldOfView stops them at
    // kMaxFieldOfView above and 0.11 below: from 0.11, F8 asks for 0.10, and max(0.09, 0.1) + 0.01
    // is 0.11 again. The settings file gets the new value only through saveSettings, which reads
    // it back from the camera.
    switch (key) {
      case KEY_F7: changeFieldOfView(+0.01); break;
      case KEY_F8: changeFieldOfView(-0.01); break;
      case KEY_F9: setFieldOfView(kResetFieldOfView); break;
      default: break;
    }
  });
}

}  // namespace grelk
