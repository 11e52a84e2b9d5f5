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
// Parts, each owned here and used on the render thread: GraphicsDevice (the
// window and device), FrameRenderer (light, effects, alternate view,
// crosshair), DebugOverlay (timings and key-map texts), Screenshots and
// WidgetHost (the menus). Graphics.cpp has the container and its stages,
// GraphicsFrame.cpp the frame and the view, GraphicsSubscriptions.cpp the
// subscriptions and their (private) handlers.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "framework/Container.h"
#include "framework/math/GrelkVector.h"
#include "framework/data/SavedMapFile.h"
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

class DebugOverlay;
struct GameAssetHandles;
class FrameRenderer;
class GraphicsDevice;
class NetworkWorld;
class Screenshots;
class WidgetHost;

// What tests may reach of the engine directly; the game itself never hands
// these pointers out of game/graphics.
struct GraphicsEngineForTests {
  irr::IrrlichtDevice* device = nullptr;
  irr::video::IVideoDriver* driver = nullptr;
  irr::scene::ISceneManager* sceneManager = nullptr;
  framework::irrlicht::EffectHandler* effectHandler = nullptr;
  irr::scene::ILightSceneNode* light = nullptr;
  irr::gui::IGUIStaticText* debugTimingsText = nullptr;
  irr::gui::IGUIStaticText* keyMapText = nullptr;
};

class Graphics : public Container, public std::enable_shared_from_this<Graphics> {
 public:
  using Vector = framework::GrelkVector<4, double, 0>;
  using IrrNodePtr = std::shared_ptr<framework::irrlicht::IrrNode>;
  using ScreenshotWritten = std::function<void(const std::string& file)>;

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

  std::shared_ptr<framework::irrlicht::IrrlichtFactory> getIrrlichtFactory() const { return m_Factory; }

  // ---- the window (render thread unless noted)
  // Any thread: whether init made a device (and so a window).
  bool hasWindow() const { return m_HasWindow.load(); }
  // Pumps the window's events; true once the window was closed.
  bool isWindowClosed();
  // Whether the window has the input focus.
  bool isWindowActive() const;
  // Watches the window's X display; onLost runs once it is gone. False
  // when the window has no X display to watch.
  bool watchDisplayLoss(std::function<void()> onLost);
  // Any thread: a left button press or release where the cursor is, queued
  // to the render thread.
  void postLeftMouseDown();
  void postLeftMouseUp();

  // ---- frame and view (GraphicsFrame.cpp), render thread unless noted
  void frame();
  // One frame without pumping the window's events.
  void render();
  // Any thread.
  bool toggleInfoPanels();
  bool toggleEffects();
  bool areInfoPanelsOn() const;
  bool areEffectsOn() const;
  void toggleAlternateView();
  bool isAlternateViewOn() const;
  // Any thread: the day's clear colour for a day factor (0 night .. 1 day).
  void setDayFactor(double factor);
  // The colour the next frame is cleared with, on the screen and in the
  // effect handler's scene buffer alike.
  std::uint32_t getClearColour() const;
  void setFieldOfView(double radians);
  void changeFieldOfView(double delta);
  // Puts the sun light where the sky dome says the sun is (render thread).
  void placeSunLight(const Vector& position);
  // One debug line in world coordinates, colour channels in 0..1; drawn only
  // on the render thread (the physics debug drawing runs inside render()).
  void draw3DLine(const Vector& start, const Vector& end, float red, float green, float blue, float alpha);
  // Any thread: opens the world's "graphics.dm" (kept when already open on
  // the same file) and empties the buddy-factor table. The file follows the
  // rule of every saved file (SavedMapFile.h): an empty or damaged one is
  // logged once, kept aside, and the field of view starts at its reset
  // value; one that cannot be read is never written over.
  void openSettings();
  void loadSettings();
  void saveSettings();
  // Any thread: the next frame is captured from its back buffer, before it
  // is shown, and written by the screenshot worker under a name of its own;
  // onWritten learns that name (see Screenshots).
  bool takeScreenshot(ScreenshotWritten onWritten = {});

  // ---- state for the game and for tests
  std::size_t getShadowNodeCount() const;
  std::size_t getGlowNodeCount() const;
  std::size_t getBuddyFactorCount() const;
  std::shared_ptr<framework::data::DataMap> getSettings() const;
  std::shared_ptr<GraphicsInput> getInput() const { return m_Input; }
  // Any thread: the game's material and model handles, made by init and
  // read-only afterwards (empty before init or without a device).
  std::shared_ptr<const GameAssetHandles> getAssetHandles() const;
  // Tests only (render thread): the engine objects behind the parts.
  GraphicsEngineForTests engineForTests() const;

 private:
  // Stages (render thread).
  void initStage();
  void startStage();
  void stopStage();
  void destroyStage();
  void preloadTextures();
  void createAssetHandles();
  void checkWindowSize();
  void setFog(bool on);

  // ---- messages (GraphicsSubscriptions.cpp)
  void connectFirstSubscriptions();
  void connectRemainingSubscriptions();
  void recreateDevice(const framework::messages::SetVideomodeMessage& message);
  void handleDayfactorMessage(const framework::messages::DayfactorMessage& message);
  void handleFogMessage(const framework::messages::FogMessage& message);
  void handleAddShadowMessage(const framework::messages::AddShadowMessage& message);
  void handleRemoveShadowMessage(const framework::messages::RemoveShadowMessage& message);
  void handleBuddyFactorMessage(const framework::messages::HealthFractionMessage& message);
  void handleScreenResizeMessage(const framework::messages::ScreenResizeMessage& message);
  void handleAddGlowMessage(const framework::messages::AddGlowMessage& message);
  void handleRemoveGlowMessage(const framework::messages::RemoveGlowMessage& message);
  void handleGraphicsAddRemoveMessage(const framework::messages::GraphicsAddRemoveMessage& message);
  void handleNodeComponentMessage(const std::shared_ptr<framework::component::NodeComponent>& node);
  void handleKeyMessage(const framework::messages::KeyMessage& message);
  void removeNodeComponent(const std::shared_ptr<framework::component::NodeComponent>& node);
  void replaceSceneParts(const framework::messages::GraphicsAddRemoveMessage& message);

  // Drops the device once nothing can draw with it any more.
  void releaseDevice();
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
  // The parts.
  // Shared only so that the cursor handed to the input can tell when the
  // device is gone; Graphics alone makes and drops it.
  std::shared_ptr<GraphicsDevice> m_Device;
  std::unique_ptr<FrameRenderer> m_Renderer;
  std::unique_ptr<DebugOverlay> m_Overlay;
  std::shared_ptr<Screenshots> m_Screenshots;
  std::unique_ptr<WidgetHost> m_Widgets;

  std::atomic<bool> m_HasWindow{false};
  std::shared_ptr<framework::irrlicht::IrrlichtFactory> m_Factory;
  std::shared_ptr<GraphicsInput> m_Input;
  std::shared_ptr<NetworkWorld> m_NetworkWorld;
  // The day's colour (the clear colour unless the sky dome is switched off);
  // written by the day-factor handler on any thread.
  std::atomic<std::uint32_t> m_DayColour{kInitialClearColour};
  mutable std::mutex m_BuddyLock;
  std::map<std::int32_t, double> m_BuddyFactors;
  irr::u32 m_LastWidth = 0, m_LastHeight = 0;
  mutable std::mutex m_AssetLock;
  std::shared_ptr<const GameAssetHandles> m_AssetHandles;  // m_AssetLock
  mutable std::mutex m_SettingsLock;
  std::shared_ptr<framework::data::DataMap> m_Settings;
  framework::data::SavedMapState m_SettingsState = framework::data::SavedMapState::Missing;
  std::shared_ptr<framework::Worker> m_ExtraWorker;  // "ExtraGraphicsThread": held, never started
  mutable std::atomic<bool> m_SaidNoDevice{false};
  bool m_Started = false;
  double m_LastGraphicsMs = 0.0;  // render thread
  double m_LastCaptionTime = 0.0;  // program-clock seconds; render thread
};

}  // namespace grelk
