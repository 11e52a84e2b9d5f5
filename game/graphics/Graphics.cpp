#include "game/graphics/Graphics.h"

#include "framework/Clock.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/ThreadCheck.h"
#include "framework/data/DataMap.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "game/graphics/DisplayLoss.h"
#include "game/graphics/GameMaterials.h"
#include "game/graphics/NodeFactory.h"

namespace grelk {

using namespace irr;

namespace {

const char* const kFontFile = "media/fontcourier.bmp";

const char* const kPreloadedTextures[] = {
    "media/fireball.jpg",   "media/droven_wood.jpg", "media/rock3.jpg",       "media/rock_oil.jpg",
    "media/rock_grass.jpg", "media/dirt.jpg",        "media/SoilMud.jpg",     "media/marble grey.jpg",
    "media/droven_wood2.jpg", "media/crate_1.jpg",   "media/WoodLogs.jpg",    "media/sand_pebbles.jpg",
    "media/wood.jpg",       "media/wood_table_light.jpg", "media/metal.jpg",  "media/metal3.jpg",
    "media/portal_bottom.png", "media/portal_glow.png"};

}  // namespace

Graphics::Graphics(const std::shared_ptr<framework::Worker>& worker, std::shared_ptr<NetworkWorld> networkWorld,
                   std::shared_ptr<GraphicsEnvironment> environment)
    : Container("Graphics", worker),
      m_Environment(std::move(environment)),
      m_NetworkWorld(std::move(networkWorld)),
      m_ExtraWorker(std::make_shared<framework::Worker>(framework::ThreadRole::ExtraGraphicsThread)) {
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
  if (m_ScreenshotWorker) m_ScreenshotWorker->stopAndJoin();
  m_ScreenshotWorker.reset();
  m_AlternateMarker.reset();
  m_Gui.reset();
  m_NetworkWorld.reset();
  m_Input.reset();
  if (m_Factory) m_Factory->releaseUtils();
  m_Factory.reset();
  m_EffectHandler.reset();
  releaseDevice();
}

void Graphics::releaseDevice() {
  if (!m_Device) return;
  // The device is the render thread's: it goes here only when no render
  // thread runs any more (the game ends its workers first). A lost display
  // cannot be closed; the program ends without it.
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (worker && !worker->isStopped() && !worker->isCurrentThread()) return;
  if (displayWasLost()) return;
  m_SceneManager = nullptr;
  m_Driver = nullptr;
  m_Device->drop();
  m_Device = nullptr;
}

std::shared_ptr<framework::Processing> Graphics::processing() const {
  return m_Environment ? m_Environment->getProcessing() : nullptr;
}

bool Graphics::onRenderThread() const {
  const std::shared_ptr<framework::Worker> w = getWorker();
  return w && w->isCurrentThread();
}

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
  w->postWhileAlive(weak_from_this(), [work = std::move(work)](Graphics&) { work(); });
}

bool Graphics::haveDevice(const char* operation) const {
  if (m_Device) return true;
  if (!m_SaidNoDevice.exchange(true)) {
    GRELK_ERROR("Graphics has no device: " << operation << " and every later frame draw nothing.");
  }
  return false;
}

// ---------------------------------------------------------------- device

bool Graphics::createDevice() {
  TARVOK_EXPECT_WORKER(getWorker());
  SIrrlichtCreationParameters p;
  p.DeviceType = EIDT_BEST;
  p.DriverType = m_Environment ? m_Environment->getDriverType() : video::EDT_OPENGL;
  p.WindowSize = m_Environment ? m_Environment->getWindowSize() : core::dimension2du(1200, 800);
  p.Bits = 32;
  p.Fullscreen = false;
  p.Stencilbuffer = true;
  p.Vsync = false;
  p.EventReceiver = m_Input.get();
  p.LoggingLevel = ELL_WARNING;
  IrrlichtDevice* device = createDeviceEx(p);
  if (!device) return false;
  // The null driver has no window to size.
  if (p.DriverType != video::EDT_NULL) {
    device->setResizable(true);
    device->maximizeWindow();
  }
  m_Device = device;
  return true;
}

void Graphics::recreateDevice(const framework::messages::SetVideomodeMessage&) {
  // The device belongs to the render thread like everything built on it.
  invoke([this] {
    IrrlichtDevice* old = m_Device;
    if (createDevice()) GRELK_INFO("Graphics device recreated");
    else m_Device = old;
  });
}

// ---------------------------------------------------------------- stages

void Graphics::initStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  connectFirstSubscriptions();
  m_Input = m_Environment ? m_Environment->makeInput() : nullptr;
  if (!m_Input) m_Input = std::make_shared<GraphicsInput>();
  if (!createDevice()) {
    GRELK_ERROR("Could not create graphics devices.");
    return;
  }
  m_Input->setCursorControl(m_Device->getCursorControl());
  m_Input->updateMouseLook();
  m_Device->getCursorControl()->setVisible(false);
  m_Driver = m_Device->getVideoDriver();
  m_SceneManager = m_Device->getSceneManager();

  m_EffectHandler = std::make_unique<framework::irrlicht::EffectHandler>(m_Device, m_Driver->getScreenSize());

  gui::IGUIEnvironment* guiEnvironment = m_Device->getGUIEnvironment();
  if (gui::IGUIFont* font = guiEnvironment->getFont(kFontFile)) guiEnvironment->getSkin()->setFont(font);

  m_Factory = std::make_shared<framework::irrlicht::IrrlichtFactory>(m_Device, m_Driver, getWorker(), processing());
  m_Factory->createUtils();
  installNodeFactory(m_Factory);

  framework::resetClock();

  m_Light = m_SceneManager->addLightSceneNode(nullptr, core::vector3df(0, 160, 0), video::SColorf(1, 1, 1, 1), 320.0f, -1);
  m_Light->setDebugDataVisible(scene::EDS_BBOX_ALL);
  m_Device->getFileSystem()->addFileArchive("media/", true, true, io::EFAT_UNKNOWN, "");

  connectRemainingSubscriptions();

  guiEnvironment->getFont(kFontFile);
  preloadTextures();
  createMaterialTable();
  createMoreGameMaterials();
  createGameMaterials();
  if (m_Environment) m_Environment->createModels();
  createDebugTimingsText();
  createGui();
}

void Graphics::preloadTextures() {
  TARVOK_EXPECT_WORKER(getWorker());
  GRELK_INFO("Preloading some textures");
  if (!m_Factory) return;
  for (const char* name : kPreloadedTextures) m_Factory->getTexture(name);
  if (m_Device) m_Device->getGUIEnvironment()->getFont(kFontFile);
}

void Graphics::createGui() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_Environment || !m_Factory) return;
  m_Gui = m_Environment->makeGui(getWorker(), m_Factory->getUtils());
  if (!m_Gui) return;
  m_Gui->setDevice(m_Device);
  m_Gui->createWindows();
  m_Environment->setGui(m_Gui);
}

void Graphics::startStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!haveDevice("start")) return;
  if (m_Gui) m_Gui->hideAllWindows();
  setupEffects();
  checkWindowSize();
  m_ScreenshotWorker = std::make_shared<framework::Worker>(framework::ThreadRole::GraphicsScreenShotworker);
  m_ScreenshotWorker->start();
  m_Started = true;
  frame();
}

void Graphics::setupEffects() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_EffectHandler) return;
  // The clear colour is handed over by every frame (render()).
  m_EffectHandler->setAmbientColour(video::SColor(0xffb4b4b4));
  m_EffectHandler->addShadowLight(framework::irrlicht::SShadowLight(
      512, m_Light ? m_Light->getPosition() : core::vector3df(0, 160, 0), core::vector3df(0, 0, 0),
      video::SColorf(1, 1, 1, 1), 10.0f, 176.0f, 89.99f * core::DEGTORAD));
  m_EffectHandler->setGlowEnabled(true);
  m_EffectHandler->createGlowTargets();
}

void Graphics::stopStage() {
  TARVOK_EXPECT_WORKER(getWorker());
  // Queued screenshots are written before the stage goes on.
  if (m_ScreenshotWorker) m_ScreenshotWorker->stopAndJoin();
  if (m_Input) m_Input->stopWorker();
  if (m_EffectHandler) {
    for (scene::ISceneNode* node : m_ShadowNodes) m_EffectHandler->removeShadowEntry(node);
    for (scene::ISceneNode* node : m_GlowNodes) m_EffectHandler->removeGlowNode(node);
  }
  m_ShadowNodes.clear();
  m_GlowNodes.clear();
  if (m_SceneManager) m_SceneManager->clear();
  m_Light = nullptr;
}

void Graphics::destroyStage() { TARVOK_EXPECT_WORKER(getWorker()); }

namespace {

bool flip(std::atomic<bool>& flag) {
  bool old = flag.load();
  while (!flag.compare_exchange_weak(old, !old)) {
  }
  return !old;
}

}  // namespace

bool Graphics::toggleInfoPanels() { return flip(m_InfoPanelsOn); }

bool Graphics::toggleEffects() { return flip(m_EffectsOn); }

std::size_t Graphics::getBuddyFactorCount() const {
  std::lock_guard<std::mutex> lock(m_BuddyLock);
  return m_BuddyFactors.size();
}

std::shared_ptr<framework::data::DataMap> Graphics::getSettings() const {
  std::lock_guard<std::mutex> lock(m_SettingsLock);
  return m_Settings;
}

}  // namespace grelk
