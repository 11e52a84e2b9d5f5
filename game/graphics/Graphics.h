#pragma once
// The game's rendering unit: a container named "Graphics" on the World's
// worker that owns the window and the engine for the whole run. Its stages
// and every frame run on that thread, the render thread; other threads reach
// the engine only through messages (whose handlers queue the work here) and
// the render-thread calls of the scene factory.
//
// Without a device (no display, no driver) init logs why and stops; start,
// frames and every engine operation then do nothing and say so once.
//
// Layout: Graphics.cpp (container, stages, device), GraphicsFrame.cpp (the
// frame and what changes the view), GraphicsMessages.cpp (subscriptions).
#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Container.h"
#include "framework/math/GrelkVector.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/HealthMessages.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/graphics/GraphicsEnvironment.h"

namespace framework {
class Entity;
class Processing;
class Worker;
namespace component {
class NodeComponent;
}
namespace data {
class DataMap;
}
namespace irrlicht {
class EffectHandler;
class IrrlichtFactory;
class IrrNode;
}  // namespace irrlicht
namespace messages {
class DayfactorMessage;
class FogMessage;
class KeyMessage;
class ScreenResizeMessage;
class SetVideomodeMessage;
class GraphicsAddRemoveMessage;
template <std::uint16_t N>
class ShadowMessage_base;
template <std::uint16_t N>
class GraphicsEffectMessage_base;
template <std::uint16_t N>
class FactorMessage_base;
}  // namespace messages
}  // namespace framework

namespace grelk {

class NetworkWorld;

class Graphics : public Container, public std::enable_shared_from_this<Graphics> {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;
  using IrrNodePtr = std::shared_ptr<framework::irrlicht::IrrNode>;

  static constexpr double kResetFieldOfView = 1.2566371;
  static constexpr double kMaxFieldOfView = 2.741592653589793;
  static constexpr double kDefaultFieldOfView = 0.785;
  static constexpr std::uint32_t kInitialClearColour = 0xff7c4955u;
  // Without the sky dome every frame is cleared to this flat colour instead
  // of the day's.
  static constexpr std::uint32_t kNoSkyboxClearColour = 0xffffff80u;

  Graphics(const std::shared_ptr<framework::Worker>& worker, std::shared_ptr<NetworkWorld> networkWorld,
           std::shared_ptr<GraphicsEnvironment> environment);
  ~Graphics() override;

  // Stages (render thread).
  void initStage();
  void startStage();
  void stopStage();
  void destroyStage();

  void recreateDevice(const framework::messages::SetVideomodeMessage& message);
  void setupEffects();
  void createGui();
  void preloadTextures();
  std::shared_ptr<framework::irrlicht::IrrlichtFactory> getIrrlichtFactory() const { return m_Factory; }
  bool toggleInfoPanels();
  bool toggleEffects();

  // ---- frame and view (GraphicsFrame.cpp), render thread unless noted
  void frame();
  void render();
  void checkWindowSize();
  void drawCrosshair();
  void createDebugTimingsText();
  void showKeyMappings();
  void updateDebugText();
  std::string formatEntityCounts(const Vector& position);
  int countSceneNodes(irr::scene::ISceneNode* node) const;
  double getFarthestSceneNodeDistance(const Vector& position) const;
  void setFog(bool on);
  void handleDayfactorMessage(const framework::messages::DayfactorMessage& message);
  void setFieldOfView(double radians);
  void changeFieldOfView(double delta);
  // Any thread: opens the world's "graphics.dm" (kept when already open on
  // the same file) and empties the buddy-factor table.
  void openSettings();
  void loadSettings();
  void saveSettings();
  // Any thread: the next frame is captured from its back buffer, before it
  // is shown, and written by the screenshot worker.
  bool takeScreenshot();
  // Screenshot worker: writes the image to "screenshots/screenshot_%s.png".
  void saveScreenshot(irr::video::IImage* image);
  void toggleAlternateView();
  void rebuildAlternateView();
  // Draws the view from above into its texture, cleared with the frame's
  // clear colour.
  void renderAlternateView(irr::video::SColor clear);
  // One debug line in world coordinates, colour channels in 0..1; drawn only
  // on the render thread (the physics debug drawing runs inside render()).
  void draw3DLine(const Vector& start, const Vector& end, float red, float green, float blue, float alpha);
  void addShadowNode(const IrrNodePtr& node, std::int32_t filterType, std::int32_t shadowMode);
  void removeShadowNode(const IrrNodePtr& node);
  void addGlowNode(const IrrNodePtr& node);
  void removeGlowNode(const IrrNodePtr& node);

  // ---- messages (GraphicsMessages.cpp)
  void connectFirstSubscriptions();
  void connectRemainingSubscriptions();
  void handleFogMessage(const framework::messages::FogMessage& message);
  void handleAddShadowMessage(const framework::messages::AddShadowMessage& message);
  void handleRemoveShadowMessage(const framework::messages::RemoveShadowMessage& message);
  void handleBuddyFactorMessage(const framework::messages::HealthFractionMessage& message);
  void handleScreenResizeMessage(const framework::messages::ScreenResizeMessage& message);
  void handleAddGlowMessage(const framework::messages::AddGlowMessage& message);
  void handleRemoveGlowMessage(const framework::messages::RemoveGlowMessage& message);
  void handleGraphicsAddRemoveMessage(const framework::messages::GraphicsAddRemoveMessage& message);
  void handleNodeComponentMessage(const std::shared_ptr<framework::component::NodeComponent>& node);
  void removeNodeComponent(const std::shared_ptr<framework::component::NodeComponent>& node);
  void replaceSceneParts(const framework::messages::GraphicsAddRemoveMessage& message);
  void postLeftMouseDown();
  void postLeftMouseUp();
  void injectLeftMouse(bool down);
  void handleKeyMessage(const framework::messages::KeyMessage& message);

  // ---- state for the game and for tests
  irr::IrrlichtDevice* getDevice() const { return m_Device; }
  irr::video::IVideoDriver* getDriver() const { return m_Driver; }
  irr::scene::ISceneManager* getSceneManager() const { return m_SceneManager; }
  framework::irrlicht::EffectHandler* getEffectHandler() const { return m_EffectHandler.get(); }
  irr::scene::ILightSceneNode* getLight() const { return m_Light; }
  // The colour the next frame is cleared with, on the screen and in the
  // effect handler's scene buffer alike.
  std::uint32_t getClearColour() const;
  bool areInfoPanelsOn() const { return m_InfoPanelsOn.load(); }
  bool areEffectsOn() const { return m_EffectsOn.load(); }
  std::size_t getShadowNodeCount() const { return m_ShadowNodes.size(); }
  std::size_t getGlowNodeCount() const { return m_GlowNodes.size(); }
  std::size_t getBuddyFactorCount() const;
  std::shared_ptr<framework::data::DataMap> getSettings() const;
  std::shared_ptr<GraphicsInput> getInput() const { return m_Input; }
  std::shared_ptr<framework::Worker> getScreenshotWorker() const { return m_ScreenshotWorker; }
  bool isAlternateViewOn() const { return m_AlternateViewOn; }
  irr::gui::IGUIStaticText* getDebugTimingsText() const { return m_DebugTimingsText; }
  irr::gui::IGUIStaticText* getKeyMapText() const { return m_KeyMapText; }
  // The file name a screenshot taken now gets.
  static std::string screenshotFileName();

 private:
  // Drops the device once nothing can draw with it any more.
  void releaseDevice();
  bool createDevice();
  // True on the render thread (the container's worker).
  bool onRenderThread() const;
  // Runs work on the render thread: at once when already there, queued
  // otherwise (never waits).
  void invoke(std::function<void()> work);
  // Posts work to the render thread even from the render thread itself.
  void post(std::function<void()> work);
  bool haveDevice(const char* operation) const;
  std::shared_ptr<framework::Processing> processing() const;

  std::shared_ptr<GraphicsEnvironment> m_Environment;
  irr::IrrlichtDevice* m_Device = nullptr;
  irr::scene::ISceneManager* m_SceneManager = nullptr;
  std::shared_ptr<framework::irrlicht::IrrlichtFactory> m_Factory;
  irr::video::IVideoDriver* m_Driver = nullptr;
  std::shared_ptr<GraphicsInput> m_Input;
  irr::scene::ILightSceneNode* m_Light = nullptr;
  std::atomic<bool> m_InfoPanelsOn{false};
  irr::gui::IGUIStaticText* m_DebugTimingsText = nullptr;
  irr::gui::IGUIStaticText* m_KeyMapText = nullptr;
  std::unique_ptr<framework::irrlicht::EffectHandler> m_EffectHandler;
  std::atomic<bool> m_EffectsOn{true};
  std::shared_ptr<NetworkWorld> m_NetworkWorld;
  // The day's colour (the clear colour unless the sky dome is switched off);
  // written by the day-factor handler on any thread.
  std::atomic<std::uint32_t> m_DayColour{kInitialClearColour};
  std::list<irr::scene::ISceneNode*> m_ShadowNodes;
  std::list<irr::scene::ISceneNode*> m_GlowNodes;
  mutable std::mutex m_BuddyLock;
  std::map<std::int32_t, double> m_BuddyFactors;
  std::shared_ptr<GraphicsGui> m_Gui;
  irr::scene::ICameraSceneNode* m_AlternateCamera = nullptr;
  irr::scene::ICameraSceneNode* m_MainCamera = nullptr;
  irr::video::ITexture* m_AlternateTexture = nullptr;
  bool m_AlternateViewOn = false;
  std::uint32_t m_AlternateTextureSize = 0;
  std::shared_ptr<framework::component::NodeComponent> m_AlternateMarker;
  std::shared_ptr<framework::Worker> m_ScreenshotWorker;
  irr::u32 m_LastWidth = 0, m_LastHeight = 0;
  mutable std::mutex m_SettingsLock;
  std::shared_ptr<framework::data::DataMap> m_Settings;
  std::shared_ptr<framework::Worker> m_ExtraWorker;  // "ExtraGraphicsThread": held, never started
  std::atomic<bool> m_ScreenshotWanted{false};
  mutable std::atomic<bool> m_SaidNoDevice{false};
  bool m_Started = false;
  double m_LastGraphicsMs = 0.0;  // render thread
};

}  // namespace grelk
