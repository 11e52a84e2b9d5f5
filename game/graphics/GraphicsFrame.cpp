// The Graphics frame and what changes the view: window checks, the scene
// through the effect handler, the alternate view, crosshair, info texts,
// caption, fog, clear colour, field of view and its settings file,
// screenshots, and the shadow and glow node lists.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "framework/Clock.h"
#include "framework/Entity.h"
#include "framework/platform/Logging.h"
#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/NodeComponent.h"
#include "framework/ThreadCheck.h"
#include "framework/data/DataMap.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/rendering/BackBufferCapture.h"
#include "framework/rendering/EffectHandler.h"
#include "framework/rendering/IrrNode.h"
#include "framework/rendering/IrrlichtFactory.h"
#include "game/graphics/Graphics.h"
#include "game/graphics/NodeFactory.h"

namespace grelk {

using namespace irr;

namespace {

// Seconds of the program clock when the caption was last set; the render
// thread alone touches it.
double g_LastCaptionTime = 0.0;

const wchar_t* const kKeyMapText =
    L"Key maps:\n"
    L" asdw  - Move\n"
    L" 0-9   - Choose inventory item\n"
    L" f\t - Open inventory of object in focus\n"
    L" i\t - Open inventory of the player\n"
    L" q     - Throw holdable item\n"
    L" e     - Consume holdable item\n"
    L" m     - Map\n"
    L" c\t - Crafting menu\n"
    L" Tab\t - Experience menu\n"
    L" space - jump\n"
    L" shift - sneak\n"
    L" left mouse  - use chosen tool\n"
    L" F1  - toggle info panels\n"
    L" F2  - toggle shadow\n"
    L" F5  - toggle first/third person\n"
    L" F7  - decrease FoV\n"
    L" F8  - increase FoV\n"
    L" F9  - restore FoV\n"
    L" F12 - make screen shot\n";

core::vector3df toEngine(const Graphics::Vector& v) {
  return core::vector3df(static_cast<f32>(v.x), static_cast<f32>(v.y), static_cast<f32>(v.z));
}

irr::scene::ISceneNode* sceneNodeOf(const Graphics::IrrNodePtr& node) { return node ? node->getSceneNode() : nullptr; }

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
      m_Device->yield();
    }
    render();
  }
  const double ms = std::floor((framework::getElapsedSeconds() - t0) * 1000.0);
  m_LastGraphicsMs = ms;
  if (m_Environment) m_Environment->setGraphicsFrameTime(ms);
}

void Graphics::checkWindowSize() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_Driver) return;
  const core::dimension2du size = m_Driver->getScreenSize();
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
  if (!m_Driver) return;
  const double now = framework::getElapsedSeconds();
  // One colour for the whole frame: with effects on the screen shows the
  // effect handler's scene buffer, so that buffer is cleared with the same
  // colour as the back buffer.
  const video::SColor clear(getClearColour());
  m_Driver->beginScene(true, true, clear);

  const std::shared_ptr<framework::Entity> player = m_Environment ? m_Environment->getPlayer() : nullptr;
  const bool effects = m_EffectsOn.load() && m_EffectHandler != nullptr;
  if (effects) m_EffectHandler->setClearColour(clear);
  if (effects && m_EffectHandler->getShadowLightCount() > 0) {
    framework::irrlicht::SShadowLight& light = m_EffectHandler->getShadowLight(0);
    if (m_Light) light.setPosition(m_Light->getPosition());
    light.setTarget(player ? toEngine(player->getPosition()) : core::vector3df(0, 0, 0));
  }
  if (m_AlternateViewOn) renderAlternateView(clear);
  if (effects) m_EffectHandler->update();
  else m_SceneManager->drawAll();

  if (m_AlternateViewOn && m_AlternateTexture) {
    const core::dimension2du screen = m_Driver->getScreenSize();
    m_Driver->draw2DImage(m_AlternateTexture,
                          core::position2di(static_cast<s32>(screen.Width - m_AlternateTextureSize), 0));
  }
  const bool gameRunning = m_Environment && m_Environment->isGameRunning();
  if (gameRunning && !m_Environment->isVideoCapture()) {
    drawCrosshair();
    if (m_InfoPanelsOn.load() && m_DebugTimingsText && m_KeyMapText) {
      m_DebugTimingsText->draw();
      m_KeyMapText->draw();
    }
  }
  if (m_Environment && m_Environment->isPhysicsDebugDrawing()) m_Environment->drawPhysicsDebug();

  if (static_cast<long long>((now - g_LastCaptionTime) * 1000.0) >= 1000) {
    std::wostringstream caption;
    caption << L"Tarvok [" << m_Driver->getName() << L"] FPS:" << m_Driver->getFPS();
    m_Device->setWindowCaption(caption.str().c_str());
    if (m_InfoPanelsOn.load() && m_DebugTimingsText) updateDebugText();
    g_LastCaptionTime = now;
  }
  if (m_Gui) m_Gui->render();

  // The engine's own screenshot reads the front buffer; the frame is taken
  // here, complete, before it is shown.
  if (m_ScreenshotWanted.exchange(false)) {
    video::IImage* image = framework::irrlicht::captureBackBuffer(m_Driver);
    if (!image) image = m_Driver->createScreenShot();
    if (image) {
      if (m_ScreenshotWorker && !m_ScreenshotWorker->isStopped()) {
        std::weak_ptr<Graphics> weak = weak_from_this();
        m_ScreenshotWorker->post([weak, image] {
          if (std::shared_ptr<Graphics> alive = weak.lock()) alive->saveScreenshot(image);
          else image->drop();
        });
      } else {
        image->drop();
      }
    }
  }
  m_Driver->endScene();
}

void Graphics::drawCrosshair() {
  TARVOK_EXPECT_WORKER(getWorker());
  const core::dimension2du size = m_Driver->getScreenSize();
  const s32 cx = static_cast<s32>(size.Width / 2), cy = static_cast<s32>(size.Height / 2);
  m_Driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(cx - 1, cy - 5, cx + 1, cy + 5));
  m_Driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(cx - 5, cy - 1, cx + 5, cy + 1));
}

// ---------------------------------------------------------------- info texts

void Graphics::createDebugTimingsText() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_Device) return;
  m_DebugTimingsText =
      m_Device->getGUIEnvironment()->addStaticText(L"debugtimings", core::recti(0, 0, 200, 250), false, true, nullptr, -1, false);
  m_DebugTimingsText->setBackgroundColor(video::SColor(0x64ffffff));
  showKeyMappings();
}

void Graphics::showKeyMappings() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_Device) return;
  const core::dimension2du size = m_Driver->getScreenSize();
  const s32 w = static_cast<s32>(size.Width), h = static_cast<s32>(size.Height);
  gui::IGUIEnvironment* env = m_Device->getGUIEnvironment();
  if (!m_KeyMapText) {
    m_KeyMapText = env->addStaticText(L"keymappings", core::recti(w - 300, 0, w, 340), false, true, nullptr, -1, false);
    m_KeyMapText->setBackgroundColor(video::SColor(0x64ffffff));
  }
  gui::IGUIElement* root = env->getRootGUIElement();
  root->setMaxSize(core::dimension2du(size.Width, size.Height));
  root->setRelativePosition(core::recti(0, 0, w, h));
  root->setNotClipped(true);
  root->updateAbsolutePosition();
  if (gui::IGUIElement* parent = m_KeyMapText->getParent()) {
    parent->setMaxSize(core::dimension2du(size.Width, size.Height));
    parent->setNotClipped(true);
    parent->updateAbsolutePosition();
  }
  m_KeyMapText->setNotClipped(true);
  m_KeyMapText->setRelativePosition(core::recti(w - 300, 0, w, 340));
  m_KeyMapText->setText(kKeyMapText);
  m_KeyMapText->updateAbsolutePosition();
}

void Graphics::updateDebugText() {
  TARVOK_EXPECT_WORKER(getWorker());
  const std::shared_ptr<framework::Entity> player = m_Environment ? m_Environment->getPlayer() : nullptr;
  const Vector p = player ? player->getPosition() : Vector();
  std::wostringstream text;
  text << L"Chunk updates: " << (m_Environment ? m_Environment->getChunkUpdateCount() : 0)
       << L"\n Physics: " << (m_Environment ? m_Environment->getPhysicsTime() : 0.0) << L"\n Graphics: "
       << m_LastGraphicsMs << L"\n Primitives drawn: " << m_Driver->getPrimitiveCountDrawn() << L"\n Pos: "
       << L"\n x: " << p.x << L"\n y: " << p.y << L"\n z: " << p.z << L"\n";
  const std::string counts = formatEntityCounts(p);
  text << std::wstring(counts.begin(), counts.end());
  m_DebugTimingsText->setText(text.str().c_str());
}

std::string Graphics::formatEntityCounts(const Vector& position) {
  TARVOK_EXPECT_WORKER(getWorker());
  const PhysicsCounts physics = m_Environment ? m_Environment->getPhysicsCounts(position) : PhysicsCounts();
  const int nodes = m_SceneManager ? countSceneNodes(m_SceneManager->getRootSceneNode()) : 0;
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "Num ent: %i (%6.2f)\nNum phx: %i (%6.2f)\nNum phx (non static): %i (%6.2f)\nNum gfx: %i (%6.2f)\n", 0,
                0.0, physics.bodies, 0.0, physics.dynamicBodies, physics.farthestDynamicBody, nodes,
                getFarthestSceneNodeDistance(position));
  return buffer;
}

int Graphics::countSceneNodes(scene::ISceneNode* node) const {
  if (!node) return 0;
  int count = 0;
  for (scene::ISceneNode* child : node->getChildren()) count += 1 + countSceneNodes(child);
  return count;
}

double Graphics::getFarthestSceneNodeDistance(const Vector& position) const {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_SceneManager) return 0.0;
  double farthest = 0.0;
  for (scene::ISceneNode* child : m_SceneManager->getRootSceneNode()->getChildren()) {
    const core::vector3df at = child->getAbsolutePosition();
    const Vector d(at.X - position.x, at.Y - position.y, at.Z - position.z, 0.0);
    farthest = std::max(farthest, d.length());
  }
  return farthest;
}

// ---------------------------------------------------------------- fog, colour, view

void Graphics::setFog(bool on) {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!haveDevice("fog")) return;
  if (on) {
    m_Driver->setFog(video::SColor(0x0048d1cc), video::EFT_FOG_EXP, 0.0f, 10.0f, 0.3f, true, false);
  } else {
    m_Driver->setFog(video::SColor(0x00000000), video::EFT_FOG_LINEAR, 100.0f, 1000.0f, 0.0f, false, false);
  }
  if (m_Environment) m_Environment->setFogEnabled(on);
}

void Graphics::handleDayfactorMessage(const framework::messages::DayfactorMessage& message) {
  const double x = message.getDayFactor();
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
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_SceneManager) return;
  scene::ICameraSceneNode* camera = m_SceneManager->getActiveCamera();
  if (!camera) return;
  double v = std::max(radians - 0.01, 0.1) + 0.01;
  v = std::min(v, kMaxFieldOfView);
  camera->setFOV(static_cast<f32>(v));
}

void Graphics::changeFieldOfView(double delta) {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!m_SceneManager) return;
  if (scene::ICameraSceneNode* camera = m_SceneManager->getActiveCamera()) setFieldOfView(camera->getFOV() + delta);
}

// ---------------------------------------------------------------- settings

void Graphics::openSettings() {
  const std::string path = m_Environment ? m_Environment->getWorldFilePath("graphics.dm") : "graphics.dm";
  {
    std::lock_guard<std::mutex> lock(m_SettingsLock);
    if (!m_Settings || m_Settings->getFileName() != path) m_Settings = std::make_shared<framework::data::DataMap>(path);
  }
  std::lock_guard<std::mutex> lock(m_BuddyLock);
  m_BuddyFactors.clear();
}

void Graphics::loadSettings() {
  openSettings();
  setFieldOfView(kResetFieldOfView);
  const std::shared_ptr<framework::data::DataMap> settings = getSettings();
  if (settings && settings->load()) {
    // A damaged or mistyped value reads as the default.
    setFieldOfView(settings->getOr<float>("FOV", static_cast<float>(kDefaultFieldOfView)));
  }
}

void Graphics::saveSettings() {
  const std::shared_ptr<framework::data::DataMap> settings = getSettings();
  if (!settings || !m_SceneManager) return;
  scene::ICameraSceneNode* camera = m_SceneManager->getActiveCamera();
  if (!camera) return;
  storeFieldOfView(*settings, camera->getFOV());
  settings->save();
}

// ---------------------------------------------------------------- screenshots

std::string Graphics::screenshotFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream name;
  name << "screenshots/screenshot_" << std::put_time(&local, "%Y%m%dT%H%M%S") << ".png";
  return name.str();
}

bool Graphics::takeScreenshot() {
  if (!m_Device) return true;
  m_ScreenshotWanted.store(true);
  return true;
}

void Graphics::saveScreenshot(video::IImage* image) {
  if (!image) return;
  std::error_code error;
  std::filesystem::create_directories("screenshots", error);
  if (error || !std::filesystem::is_directory("screenshots")) {
    GRELK_ERROR("Could not create the folder \"screenshots\" (" << (error ? error.message() : "not a folder")
                                                               << "); the screenshot is not saved");
    image->drop();
    return;
  }
  const std::string name = screenshotFileName();
  // Written beside its final name and renamed, so a half-written file never
  // carries the name.
  const std::string temporary = "screenshots/.partial_" + name.substr(std::string("screenshots/").size());
  const bool written = m_Driver && m_Driver->writeImageToFile(image, temporary.c_str());
  image->drop();
  if (!written) {
    GRELK_ERROR("Could not write screenshot " << name);
    std::filesystem::remove(temporary, error);
    return;
  }
  std::filesystem::rename(temporary, name, error);
  if (error) {
    GRELK_ERROR("Could not write screenshot " << name << ": " << error.message());
    std::filesystem::remove(temporary, error);
  }
}

// ---------------------------------------------------------------- alternate view

void Graphics::toggleAlternateView() {
  TARVOK_EXPECT_WORKER(getWorker());
  if (!haveDevice("alternate view")) return;
  m_AlternateViewOn = !m_AlternateViewOn;
  if (!m_AlternateTexture) rebuildAlternateView();
}

void Graphics::rebuildAlternateView() {
  TARVOK_EXPECT_WORKER(getWorker());
  m_AlternateTextureSize = 256;
  const std::shared_ptr<framework::Entity> player = m_Environment ? m_Environment->getPlayer() : nullptr;
  const Vector p = player ? player->getPosition() : Vector();
  const Vector d = player ? player->getDirection() : Vector(0, 0, 1, 0);
  m_AlternateMarker = createSphereNodeAndWait(p, 16, nullptr, 10.0);
  if (player && m_AlternateMarker) {
    player->addComponent(m_AlternateMarker);
    m_AlternateMarker->deactivate();
  }
  m_AlternateCamera =
      m_SceneManager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1, true);
  m_AlternateCamera->setNearValue(0.001f);
  m_AlternateCamera->setFarValue(1000.0f);
  m_AlternateCamera->setUpVector(core::vector3df(0, 1, 0));
  m_AlternateCamera->setPosition(toEngine(p - d * 250.0 + Vector(0, 150, 0, 0)));
  m_AlternateCamera->setTarget(toEngine(p));
  m_MainCamera = m_Environment ? m_Environment->getPlayerCamera() : nullptr;
  if (m_MainCamera) m_SceneManager->setActiveCamera(m_MainCamera);
  m_AlternateTexture = m_Driver->addRenderTargetTexture(core::dimension2du(256, 256), "rt", video::ECF_UNKNOWN);
}

void Graphics::renderAlternateView(video::SColor clear) {
  TARVOK_EXPECT_WORKER(getWorker());
  const std::shared_ptr<framework::Entity> player = m_Environment ? m_Environment->getPlayer() : nullptr;
  if (!m_AlternateTexture || !player) return;
  m_Driver->setRenderTarget(m_AlternateTexture, true, true, clear);
  const Vector p = player->getPosition();
  const Vector d = player->getDirection();
  m_AlternateCamera->setPosition(toEngine(p - d * 200.0 + Vector(0, 120, 0, 0)));
  m_AlternateCamera->setTarget(toEngine(p));
  auto marker = std::dynamic_pointer_cast<framework::irrlicht::IrrNode>(m_AlternateMarker);
  const bool showMarker = marker && marker->getSceneNode();
  if (showMarker) marker->getSceneNode()->setVisible(true);
  m_SceneManager->setActiveCamera(m_AlternateCamera);
  m_SceneManager->drawAll();
  if (showMarker) marker->getSceneNode()->setVisible(false);
  m_Driver->setRenderTarget(nullptr, true, true, clear);
  if (m_MainCamera) m_SceneManager->setActiveCamera(m_MainCamera);
}

void Graphics::draw3DLine(const Vector& start, const Vector& end, float red, float green, float blue, float alpha) {
  // Lines come from the physics debug drawing inside render(); anything
  // else would touch the driver off its thread.
  if (!m_Driver || !onRenderThread()) return;
  auto channel = [](float c) { return static_cast<u32>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
  m_Driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
  m_Driver->draw3DLine(toEngine(start), toEngine(end),
                       video::SColor(channel(alpha), channel(red), channel(green), channel(blue)));
}

// ---------------------------------------------------------------- shadow and glow lists

void Graphics::addShadowNode(const IrrNodePtr& node, std::int32_t filterType, std::int32_t shadowMode) {
  TARVOK_EXPECT_WORKER(getWorker());
  scene::ISceneNode* sceneNode = sceneNodeOf(node);
  if (!sceneNode || !m_EffectHandler) return;
  if (std::find(m_ShadowNodes.begin(), m_ShadowNodes.end(), sceneNode) != m_ShadowNodes.end()) return;
  m_ShadowNodes.push_back(sceneNode);
  const std::int32_t filter = filterType >= 1 && filterType <= 4 ? filterType : 0;
  const std::int32_t mode = shadowMode >= 0 && shadowMode <= 4 ? shadowMode : 2;
  m_EffectHandler->addShadowEntry(sceneNode, filter, mode);
}

void Graphics::removeShadowNode(const IrrNodePtr& node) {
  TARVOK_EXPECT_WORKER(getWorker());
  scene::ISceneNode* sceneNode = sceneNodeOf(node);
  if (!sceneNode) return;
  if (m_EffectHandler) m_EffectHandler->removeShadowEntry(sceneNode);
  m_ShadowNodes.remove(sceneNode);
}

void Graphics::addGlowNode(const IrrNodePtr& node) {
  TARVOK_EXPECT_WORKER(getWorker());
  scene::ISceneNode* sceneNode = sceneNodeOf(node);
  if (!sceneNode || !m_EffectHandler) return;
  if (std::find(m_GlowNodes.begin(), m_GlowNodes.end(), sceneNode) != m_GlowNodes.end()) return;
  m_GlowNodes.push_back(sceneNode);
  m_EffectHandler->addGlowNode(sceneNode);
}

void Graphics::removeGlowNode(const IrrNodePtr& node) {
  TARVOK_EXPECT_WORKER(getWorker());
  scene::ISceneNode* sceneNode = sceneNodeOf(node);
  if (!sceneNode) return;
  const auto found = std::find(m_GlowNodes.begin(), m_GlowNodes.end(), sceneNode);
  if (found == m_GlowNodes.end()) return;
  if (m_EffectHandler) m_EffectHandler->removeGlowNode(sceneNode);
  m_GlowNodes.erase(found);
}

}  // namespace grelk
