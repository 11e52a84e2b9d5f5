// The Graphics frame and what changes the view: window checks, the frame
// drawn through the parts, caption, fog, clear colour, field of view and
// its settings file, the sun light, debug lines.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/Processing.h"
#include "framework/ThreadCheck.h"
#include "framework/data/DataMap.h"
#include "framework/data/SavedMapFile.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/rendering/TargetClear.h"
#include "game/graphics/DebugOverlay.h"
#include "game/graphics/FieldOfViewSetting.h"
#include "game/graphics/FrameRenderer.h"
#include "game/graphics/Graphics.h"
#include "game/graphics/GraphicsDevice.h"
#include "game/graphics/Screenshots.h"
#include "game/graphics/SunLight.h"
#include "game/graphics/WidgetHost.h"

namespace grelk {

using namespace irr;

namespace {

core::vector3df toEngine(const Graphics::Vector& v) {
  return core::vector3df(static_cast<f32>(v.x), static_cast<f32>(v.y), static_cast<f32>(v.z));
}

// Kept out of line: inlined into its caller, the variant assignment draws a
// false "may be used uninitialized" from the compiler.
__attribute__((noinline)) void storeFieldOfView(framework::data::DataMap& settings, float fov) {
  settings.set("FOV", framework::data::DataValue(fov));
}

}  // namespace

// ---------------------------------------------------------------- frame

void Graphics::frame() {
  TARVOK_EXPECT_WORKER(getWorker());
  const double t0 = framework::getElapsedSeconds();
  if (haveDevice("frame") && m_Device->run()) {
    checkWindowSize();
    if (m_Device->isWindowActive()) {
      m_Input->sendHeldKeys();
      m_Input->updateMouseLook();
    } else {
      m_Input->windowInactive();
      m_Device->device()->yield();
    }
    render();
  }
  const double ms = std::floor((framework::getElapsedSeconds() - t0) * 1000.0);
  m_LastGraphicsMs = ms;
  if (m_Environment) m_Environment->setGraphicsFrameTime(ms);
}

void Graphics::checkWindowSize() {
  TARVOK_EXPECT_WORKER(getWorker());
  video::IVideoDriver* driver = m_Device->driver();
  if (!driver) return;
  const core::dimension2du size = driver->getScreenSize();
  if (size.Width == m_LastWidth && size.Height == m_LastHeight) return;
  m_LastWidth = size.Width;
  m_LastHeight = size.Height;
  framework::messages::ScreenSize screen;
  screen.width = static_cast<std::int32_t>(size.Width);
  screen.height = static_cast<std::int32_t>(size.Height);
  if (auto p = processing()) p->send(framework::messages::ScreenResizeMessage(screen));
}

void Graphics::render() {
  TARVOK_EXPECT_WORKER(getWorker());
  video::IVideoDriver* driver = m_Device->driver();
  if (!driver) return;
  const double now = framework::getElapsedSeconds();
  // One colour for the whole frame: with effects on the screen shows the
  // effect handler's scene buffer, so that buffer is cleared with the same
  // colour as the back buffer.
  const video::SColor clear(getClearColour());
  driver->beginScene(true, true, clear);
  framework::irrlicht::clearStencil(driver);

  const std::shared_ptr<framework::Entity> player = m_Environment ? m_Environment->getPlayer() : nullptr;
  m_Renderer->drawScene(clear, player);
  const bool gameRunning = m_Environment && m_Environment->isGameRunning();
  if (gameRunning && !m_Environment->isVideoCapture()) {
    m_Renderer->drawCrosshair();
    m_Overlay->draw();
  }
  if (m_Environment && m_Environment->isPhysicsDebugDrawing()) m_Environment->drawPhysicsDebug();

  // Once a second of the program clock. That clock jumps back when a world
  // is loaded or the clock is reset: a caption time ahead of it is due at
  // once, or the caption and the debug text would stand still until the
  // clock caught up.
  if (now < m_LastCaptionTime || static_cast<long long>((now - m_LastCaptionTime) * 1000.0) >= 1000) {
    std::wostringstream caption;
    caption << L"Tarvok [" << driver->getName() << L"] FPS:" << driver->getFPS();
    m_Device->setCaption(caption.str());
    m_Overlay->update(m_Environment.get(), m_LastGraphicsMs);
    m_LastCaptionTime = now;
  }
  m_Widgets->render();

  // Taken here, complete, before it is shown.
  m_Screenshots->captureIfRequested(driver);
  driver->endScene();
}

// ---------------------------------------------------------------- fog, colour, view

void Graphics::setFog(bool on) {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!haveDevice("fog")) return;
  if (on) {
    m_Device->driver()->setFog(video::SColor(0x0048d1cc), video::EFT_FOG_EXP, 0.0f, 10.0f, 0.3f, true, false);
  } else {
    m_Device->driver()->setFog(video::SColor(0x00000000), video::EFT_FOG_LINEAR, 100.0f, 1000.0f, 0.0f, false, false);
  }
  if (m_Environment) m_Environment->setFogEnabled(on);
}

void Graphics::setDayFactor(double x) {
  // shaders/clouds.frag paints the thin edges of clouds in this colour.
  const auto r = static_cast<std::uint32_t>(static_cast<int>(75 * x + 49)) & 0xff;
  const auto g = static_cast<std::uint32_t>(static_cast<int>(44 * x + 29)) & 0xff;
  const auto b = static_cast<std::uint32_t>(static_cast<int>(51 * x + 34)) & 0xff;
  const std::uint32_t colour = 0xff000000u | r << 16 | g << 8 | b;
  // The next frame hands it on to the effect handler.
  m_DayColour.store(colour);
}

std::uint32_t Graphics::getClearColour() const {
  if (m_Environment && m_Environment->isNoSkybox()) return kNoSkyboxClearColour;
  return m_DayColour.load();
}

void Graphics::setFieldOfView(double radians) {
  // No number would survive the limits below and hide the whole world.
  if (!std::isfinite(radians) || !m_Device->sceneManager()) return;
  scene::ICameraSceneNode* camera = m_Device->sceneManager()->getActiveCamera();
  if (!camera) return;
  double v = std::max(radians - 0.01, 0.1) + 0.01;
  v = std::min(v, kMaxFieldOfView);
  camera->setFOV(static_cast<f32>(v));
}

void Graphics::changeFieldOfView(double delta) {
  if (!m_Device->sceneManager()) return;
  if (scene::ICameraSceneNode* camera = m_Device->sceneManager()->getActiveCamera()) setFieldOfView(camera->getFOV() + delta);
}

// ---------------------------------------------------------------- settings

namespace {

constexpr const char* kSettingsWhat = "graphics settings file";
constexpr const char* kSettingsInstead = "the field of view starts at its default";

}  // namespace

void Graphics::openSettings() {
  const std::string path = m_Environment ? m_Environment->getWorldFilePath("graphics.dm") : "graphics.dm";
  {
    std::lock_guard<std::mutex> lock(m_SettingsLock);
    if (!m_Settings || m_Settings->getFileName() != path) {
      // The new map has read its file: judged once, here (SavedMapFile.h).
      m_Settings = std::make_shared<framework::data::DataMap>(path);
      m_SettingsState = framework::data::checkSavedMap(*m_Settings, kSettingsWhat, kSettingsInstead);
    }
  }
  std::lock_guard<std::mutex> lock(m_BuddyLock);
  m_BuddyFactors.clear();
}

void Graphics::loadSettings() {
  openSettings();
  setFieldOfView(kResetFieldOfView);
  std::shared_ptr<framework::data::DataMap> settings;
  framework::data::SavedMapState state = framework::data::SavedMapState::Missing;
  {
    std::lock_guard<std::mutex> lock(m_SettingsLock);
    settings = m_Settings;
    // Read again, unless it could not be read at all (said once already).
    // A damaged file was kept aside when it was opened: it reads as missing.
    if (settings && framework::data::mayReplace(m_SettingsState)) {
      m_SettingsState = framework::data::loadSavedMap(*settings, kSettingsWhat, kSettingsInstead);
    }
    state = m_SettingsState;
  }
  if (settings && state == framework::data::SavedMapState::Read) {
    // A mistyped or damaged value reads as the default.
    setFieldOfView(readFieldOfView(*settings, kDefaultFieldOfView));
  }
}

void Graphics::saveSettings() {
  std::shared_ptr<framework::data::DataMap> settings;
  {
    std::lock_guard<std::mutex> lock(m_SettingsLock);
    // A file that could not be read holds settings this run never saw.
    if (framework::data::mayReplace(m_SettingsState)) settings = m_Settings;
  }
  if (!settings || !m_Device->sceneManager()) return;
  scene::ICameraSceneNode* camera = m_Device->sceneManager()->getActiveCamera();
  if (!camera) return;
  storeFieldOfView(*settings, camera->getFOV());
  settings->save();
}

// ---------------------------------------------------------------- screenshots

bool Graphics::takeScreenshot(ScreenshotWritten onWritten) {
  if (!m_Device->exists()) return true;
  m_Screenshots->request(std::move(onWritten));
  return true;
}

// ---------------------------------------------------------------- alternate view, sun, lines

void Graphics::toggleAlternateView() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!haveDevice("alternate view")) return;
  m_Renderer->toggleAlternateView(m_Environment ? m_Environment->getPlayer() : nullptr,
                                  m_Environment ? m_Environment->getPlayerCamera() : nullptr);
}

bool Graphics::isAlternateViewOn() const { return m_Renderer->isAlternateViewOn(); }

void Graphics::placeSunLight(const Vector& position) { grelk::placeSunLight(m_Renderer->getLight(), position); }

void Graphics::draw3DLine(const Vector& start, const Vector& end, float red, float green, float blue, float alpha) {
  // Lines come from the physics debug drawing inside render(); anything
  // else would touch the driver off its thread.
  video::IVideoDriver* driver = m_Device->driver();
  if (!driver || !onRenderThread()) return;
  auto channel = [](float c) { return static_cast<u32>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  driver->draw3DLine(toEngine(start), toEngine(end),
                     video::SColor(channel(alpha), channel(red), channel(green), channel(blue)));
}

}  // namespace grelk
