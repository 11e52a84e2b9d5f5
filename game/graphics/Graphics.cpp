/*
 * Runs the engine's life through four stages on the render thread: init opens the window and
 * builds the factory, subscriptions, asset handles and menus; start draws the first frame; stop
 * empties the scene; destroy shuts the menus down. The device outlives the stages and is released
 * last, in the destructor. Work from other threads is queued to the container's worker, while the
 * asset handles, settings and buddy factors are shared under a mutex each. Everything after init
 * has to cope with a device that was never made.
 */
#include "game/graphics/Graphics.h"

#include "framework/Clock.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/ThreadCheck.h"
#include "framework/data/DataMap.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "game/graphics/DebugOverlay.h"
#include "game/graphics/EngineCursor.h"
#include "game/graphics/FrameRenderer.h"
#include "game/graphics/GraphicsDevice.h"
#include "game/graphics/GameMaterials.h"
#include "game/graphics/GameModels.h"
#include "game/graphics/NodeFactory.h"
#include "game/graphics/Screenshots.h"
#include "game/graphics/WidgetHost.h"

namespace grelk {

using namespace irr;

namespace {

// Irrlicht's GUI environment caches fonts by file name, so once this one has loaded, the repeated
// getFont calls return the same font.
const char* const kFontFile = "media/fontcourier.bmp";

const char* const kPreloadedTextures[] = {
    "media/fireball.jpg",   "media/droven_wood.jpg", "media/rock3.jpg",       "media/rock_oil.jpg",
    "media/rock_grass.jpg", "media/dirt.jpg",        "media/SoilMud.jpg",     "media/marble grey.jpg",
    "media/droven_wood2.jpg", "media/crate_1.jpg",   "media/WoodLogs.jpg",    "media/sand_pebbles.jpg",
    "media/wood.jpg",       "media/wood_table_light.jpg", "media/metal.jpg",  "media/metal3.jpg",
    "media/portal_bottom.png", "media/portal_glow.png"};

}  // namespace

// Only the parts' objects are made here; the window and engine wait for initStage, because they
// belong to the render thread and this may run on another.
Graphics::Graphics(const std::shared_ptr<framework::Worker>& worker, std::shared_ptr<NetworkWorld> networkWorld,
                   std::shared_ptr<GraphicsEnvironment> environment)
    : Container("Graphics", worker),
      m_Environment(std::move(environment)),
      m_Device(std::make_shared<GraphicsDevice>()),
      m_Renderer(std::make_unique<FrameRenderer>()),
      m_Overlay(std::make_unique<DebugOverlay>()),
      m_Screenshots(std::make_shared<Screenshots>()),
      m_Widgets(std::make_unique<WidgetHost>()),
      m_NetworkWorld(std::move(networkWorld)),
      m_ExtraWorker(std::make_shared<framework::Worker>(framework::ThreadRole::ExtraGraphicsThread)) {
  // The handlers hold a plain this, since weak_from_this is still empty inside a constructor; the
  // destructor therefore has to disconnect them before anything else goes.
  init.connect([this] { initStage(); });
  start.connect([this] { startStage(); });
  stop.connect([this] { stopStage(); });
  destroy.connect([this] { destroyStage(); });
}

Graphics::~Graphics() {
  // No handler may reach a container that is going away.
  disconnectAll();
  m_ExtraWorker.reset();
  {
    std::lock_guard<std::mutex> lock(m_SettingsLock);
    m_Settings.reset();
  }
  // From here on, whatever may still refer to engine objects is let go before the device:
  // screenshots, menus, input, factory and renderer, then releaseDevice.
  m_Screenshots->stop();
  m_Widgets->release();
  m_NetworkWorld.reset();
  m_Input.reset();
  // This can be the second uninstall, after destroyStage, and the factory is null when init got no
  // device.
  uninstallNodeFactory(m_Factory);
  if (m_Factory) m_Factory->releaseUtils();
  m_Factory.reset();
  m_Renderer->release();
  releaseDevice();
}

void Graphics::releaseDevice() {
  if (!m_Device->exists()) return;
  // The device is the render thread's: it goes here only when no render
  // thread runs any more (the game ends its workers first).
  const std::shared_ptr<framework::Worker> worker = getWorker();
  // Three cases go on to release: no worker, a stopped worker, or this being the worker's own
  // thread. With the worker still running and another thread here, the explicit release is
  // skipped.
  if (worker && !worker->isStopped() && !worker->isCurrentThread()) return;
  m_Device->release();
}

std::shared_ptr<framework::Processing> Graphics::processing() const {
  return m_Environment ? m_Environment->getProcessing() : nullptr;
}

bool Graphics::onRenderThread() const {
  const std::shared_ptr<framework::Worker> w = getWorker();
  return w && w->isCurrentThread();
}

// Callers can't count on the work being done on return: off the render thread it is only queued,
// and post drops it when the worker is missing or stopped.
void Graphics::invoke(std::function<void()> work) {
  if (onRenderThread()) {
    work();
    return;
  }
  post(std::move(work));
}

void Graphics::post(std::function<void()> work) {
  const std::shared_ptr<framework::Worker> w = getWorker();
  if (!w || w->isStopped()) return;
  // Callers such as postLeftMouseDown capture a plain this; the weak reference passed along is
  // what ties the queued work to a living Graphics.
  w->postWhileAlive(weak_from_this(), [work = std::move(work)](Graphics&) { work(); });
}

bool Graphics::haveDevice(const char* operation) const {
  if (m_Device->exists()) return true;
  // exchange returns the old value, so when several threads fail at once just one sees false and
  // logs; the message names that first operation.
  if (!m_SaidNoDevice.exchange(true)) {
    GRELK_ERROR("Graphics has no device: " << operation << " and every later frame draw nothing.");
  }
  return false;
}

// ---------------------------------------------------------------- window

bool Graphics::isWindowClosed() { return m_Device->exists() && !m_Device->run(); }

bool Graphics::isWindowActive() const { return m_Device->isWindowActive(); }

bool Graphics::watchDisplayLoss(std::function<void()> onLost) { return m_Device->watchDisplayLoss(std::move(onLost)); }

void Graphics::postLeftMouseDown() {
  // Posted rather than invoked, so a call made on the render thread doesn't inject the click in
  // the middle of the task now running.
  post([this] { m_Device->injectLeftMouse(true); });
}

void Graphics::postLeftMouseUp() {
  post([this] { m_Device->injectLeftMouse(false); });
}

// ---------------------------------------------------------------- stages

void Graphics::initStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  // Connected before the device is tried, so these subscriptions are in place even when init gives
  // up below; the remaining ones need a device and come later.
  connectFirstSubscriptions();
  m_Input = m_Environment ? m_Environment->makeInput() : nullptr;
  if (!m_Input) m_Input = std::make_shared<GraphicsInput>();
  const video::E_DRIVER_TYPE driverType = m_Environment ? m_Environment->getDriverType() : video::EDT_OPENGL;
  const core::dimension2du windowSize = m_Environment ? m_Environment->getWindowSize() : core::dimension2du(1200, 800);
  // On failure the factory and asset handles stay null and m_HasWindow stays false, which is the
  // state the later stages must handle.
  if (!m_Device->create(driverType, windowSize, m_Input.get())) {
    GRELK_ERROR("Could not create graphics devices.");
    return;
  }
  // Other threads can see true from here on, while the rest of init is still running: it means a
  // window exists, not that the assets are ready.
  m_HasWindow.store(true);
  IrrlichtDevice* device = m_Device->device();
  auto cursor = std::make_shared<EngineCursor>(m_Device);
  cursor->setVisible(false);
  m_Input->setCursor(cursor);
  m_Input->updateMouseLook();
  m_Renderer->create(device);

  gui::IGUIEnvironment* guiEnvironment = device->getGUIEnvironment();
  // getFont gives null when the file can't be loaded; the skin then keeps its built-in font.
  if (gui::IGUIFont* font = guiEnvironment->getFont(kFontFile)) guiEnvironment->getSkin()->setFont(font);

  m_Factory = std::make_shared<framework::irrlicht::IrrlichtFactory>(device, m_Device->driver(), getWorker(),
                                                                     processing());
  m_Factory->createUtils();
  // Installed only after createUtils, so code that reaches the factory through the installed one
  // finds its utilities made.
  installNodeFactory(m_Factory);

  framework::resetClock();

  m_Renderer->addLight();
  // The two flags make Irrlicht ignore case and folders, so media/crate_1.jpg is also found as
  // crate_1.jpg.
  device->getFileSystem()->addFileArchive("media/", true, true, io::EFAT_UNKNOWN, "");

  // By now the factory, light and media archive exist, so handlers connected here can rely on
  // them.
  connectRemainingSubscriptions();

  guiEnvironment->getFont(kFontFile);
  preloadTextures();
  createAssetHandles();
  m_Overlay->create(device);
  if (m_Environment) m_Widgets->create(*m_Environment, device, getWorker(), m_Factory->getUtils(), m_Input);
}

void Graphics::createAssetHandles() {
  // The set is filled in a local object and moved into the member under the lock at the end, so a
  // reader on another thread gets the previous value or a full set, never a half-filled one. The
  // models come last because they read the materials just made.
  auto handles = std::make_shared<GameAssetHandles>();
  createMaterialTable(handles->materials);
  createMoreGameMaterials(handles->materials);
  createGameMaterials(handles->materials);
  createModels(handles->materials, handles->models);
  std::lock_guard<std::mutex> lock(m_AssetLock);
  m_AssetHandles = std::move(handles);
}

std::shared_ptr<const GameAssetHandles> Graphics::getAssetHandles() const {
  std::lock_guard<std::mutex> lock(m_AssetLock);
  // The caller's copy of the pointer keeps the set alive after the lock is released.
  return m_AssetHandles;
}

void Graphics::preloadTextures() {
  TARVOK_EXPECT_WORKER(getWorker());
  GRELK_INFO("Preloading some textures");
  if (!m_Factory) return;
  // The returned textures are dropped here; nothing in this class keeps them.
  for (const char* name : kPreloadedTextures) m_Factory->getTexture(name);
  if (m_Device->exists()) m_Device->device()->getGUIEnvironment()->getFont(kFontFile);
}

void Graphics::startStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  // Without a device m_Started stays false and no first frame is drawn.
  if (!haveDevice("start")) return;
  m_Widgets->hideAllWindows();
  m_Renderer->setupEffects();
  checkWindowSize();
  // Runs before the first frame, so a screenshot captured from that frame finds the writer
  // started.
  m_Screenshots->start();
  m_Started = true;
  frame();
}

void Graphics::stopStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  // Queued screenshots are written before the stage goes on.
  m_Screenshots->stop();
  if (m_Input) m_Input->stopWorker();
  // The renderer is cleared while the scene still holds its nodes, because scene->clear() then
  // removes them all, the light included.
  m_Renderer->clear();
  if (scene::ISceneManager* scene = m_Device->sceneManager()) scene->clear();
}

void Graphics::destroyStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  // The toolkit's renderer draws with the device: it goes first, here.
  m_Widgets->shutDown();
  // Only the installed entry goes; m_Factory itself stays available through getIrrlichtFactory
  // until the destructor.
  uninstallNodeFactory(m_Factory);
}

bool Graphics::toggleInfoPanels() { return m_Overlay->toggle(); }

bool Graphics::toggleEffects() { return m_Renderer->toggleEffects(); }

bool Graphics::areInfoPanelsOn() const { return m_Overlay->isOn(); }

bool Graphics::areEffectsOn() const { return m_Renderer->areEffectsOn(); }

std::size_t Graphics::getShadowNodeCount() const { return m_Renderer->getShadowNodeCount(); }

std::size_t Graphics::getGlowNodeCount() const { return m_Renderer->getGlowNodeCount(); }

std::size_t Graphics::getBuddyFactorCount() const {
  std::lock_guard<std::mutex> lock(m_BuddyLock);
  return m_BuddyFactors.size();
}

std::shared_ptr<framework::data::DataMap> Graphics::getSettings() const {
  // openSettings may replace the map from any thread, hence the lock and the returned copy of the
  // pointer; it is null until settings have been opened.
  std::lock_guard<std::mutex> lock(m_SettingsLock);
  return m_Settings;
}

// The pointers are borrowed from the parts and hold nothing alive, so they must not be kept past
// the release of the device.
GraphicsEngineForTests Graphics::engineForTests() const {
  GraphicsEngineForTests engine;
  engine.device = m_Device->device();
  engine.driver = m_Device->driver();
  engine.sceneManager = m_Device->sceneManager();
  engine.effectHandler = m_Renderer->getEffectHandler();
  engine.light = m_Renderer->getLight();
  engine.debugTimingsText = m_Overlay->getTimingsText();
  engine.keyMapText = m_Overlay->getKeyMapText();
  return engine;
}

}  // namespace grelk
