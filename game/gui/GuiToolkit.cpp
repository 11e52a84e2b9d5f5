// The GUI's side of the widget toolkit's life: starting it in the game
// window with the game's data, drawing it each frame, the context the
// hints use, and letting it go before the device. GUI worker only.
#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Irrlicht/Renderer.h>

#include <chrono>

#include "framework/platform/Logging.h"
#include "framework/rendering/IrrlichtInclude.h"
#include "game/assets/AssetNames.h"
#include "game/gui/GUI.h"
#include "game/gui/GuiContext.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/ToolkitLog.h"

namespace grelk {

namespace {

// The toolkit's resource groups and the folders under "cegui/" they read.
struct ResourceFolder {
  const char* group;
  const char* folder;
};
constexpr ResourceFolder kResourceFolders[] = {
    {"schemes", "schemes/"},     {"imagesets", "imagesets/"},     {"fonts", "fonts/"},
    {"layouts", "layouts/"},     {"looknfeels", "looknfeel/"},    {"lua_scripts", "lua_scripts/"}};

void mapResourceGroups() {
  auto* provider = static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
  for (const ResourceFolder& entry : kResourceFolders)
    provider->setResourceGroupDirectory(entry.group, assets::guiFolder + entry.folder);
  CEGUI::ImageManager::setImagesetDefaultResourceGroup("imagesets");
  CEGUI::Font::setDefaultResourceGroup("fonts");
  CEGUI::Scheme::setDefaultResourceGroup("schemes");
  CEGUI::WidgetLookManager::setDefaultResourceGroup("looknfeels");
  CEGUI::WindowManager::setDefaultResourceGroup("layouts");
  CEGUI::ScriptModule::setDefaultResourceGroup("lua_scripts");
  CEGUI::XMLParser* parser = CEGUI::System::getSingleton().getXMLParser();
  if (parser && parser->isPropertyPresent("SchemaDefaultResourceGroup"))
    parser->setProperty("SchemaDefaultResourceGroup", "schemas");
}

void loadSkinsAndFont() {
  CEGUI::SchemeManager& schemes = CEGUI::SchemeManager::getSingleton();
  for (const std::string& scheme : {assets::guiTaharezScheme, assets::guiVanillaScheme, assets::guiSkinScheme})
    schemes.createFromFile(scheme, "schemes");
  CEGUI::Font& font = CEGUI::FontManager::getSingleton().createFromFile(assets::guiDefaultFont);
  CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
  context.setDefaultFont(&font);
  context.getMouseCursor().setDefaultImage(assets::guiMouseArrow);
}

}  // namespace

bool GUI::initCegui() {
  if (!CEGUI::System::getSingletonPtr()) {
    if (!m_Device) {
      GRELK_ERROR("The menus need the game window's device to start the widget toolkit");
      return false;
    }
    // The null driver makes no texture the toolkit can use: its skins would
    // fail half loaded (and the toolkit's parser leaks what an aborted file
    // had read). A game that draws nothing runs without menus.
    if (m_Device->getVideoDriver() && m_Device->getVideoDriver()->getDriverType() == irr::video::EDT_NULL) {
      GRELK_INFO("The null driver draws no menus: the widget toolkit is not started");
      return false;
    }
    if (!CEGUI::Logger::getSingletonPtr()) m_ToolkitLog = std::make_unique<gui::ToolkitLog>();
    try {
      m_Renderer = &CEGUI::IrrlichtRenderer::bootstrapSystem(*m_Device);
    } catch (const CEGUI::Exception& e) {
      GRELK_ERROR("The widget toolkit did not start, the game runs without menus: " << e.what());
      m_ToolkitLog.reset();
      return false;
    }
    m_OwnsToolkit = true;
  }
  mapResourceGroups();
  try {
    loadSkinsAndFont();
  } catch (const CEGUI::Exception& e) {
    // A missing skin or font leaves the menus without looks, not the game
    // without a window.
    GRELK_ERROR("The widget toolkit's data under " << assets::guiFolder << " is incomplete: " << e.what());
  }
  m_WindowManager = CEGUI::WindowManager::getSingletonPtr();
  return true;
}

void GUI::publishContext(CEGUI::Window* hudRoot) {
  // The HUD the hints draw on while the game runs: the stand-in until the
  // inventory window exists, then that window's root.
  gui::setGuiContext(std::make_shared<gui::GuiContext>(m_Worker, hudRoot));
}

void GUI::render() {
  if (!m_OwnsToolkit) return;
  CEGUI::System& system = CEGUI::System::getSingleton();
  // The toolkit's timers (caret, tooltips, double clicks) run on frame time.
  const auto now = std::chrono::steady_clock::now();
  const float elapsed = m_LastRender ? std::chrono::duration<float>(now - *m_LastRender).count() : 0.0f;
  m_LastRender = now;
  system.injectTimePulse(elapsed);
  system.getDefaultGUIContext().injectTimePulse(elapsed);
  system.renderAllGUIContexts();
}

void GUI::release() {
  for (boost::signals2::connection& connection : m_Connections) connection.disconnect();
  m_Connections.clear();
  gui::setGuiContext(nullptr);
  std::array<WindowPtr, gui::kWindowTypeCount> windows;
  {
    std::lock_guard<std::mutex> lock(m_RegistryLock);
    windows.swap(m_Windows);
  }
  m_CurrentWindow.reset();
  if (!CEGUI::System::getSingletonPtr()) return;
  for (const WindowPtr& window : windows)
    if (window) window->destroyRootWindow();
  if (m_HudRoot) {
    CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
    if (context.getRootWindow() == m_HudRoot) context.setRootWindow(nullptr);
    m_WindowManager->destroyWindow(m_HudRoot);
    m_HudRoot = nullptr;
  }
  if (m_OwnsToolkit) {
    CEGUI::IrrlichtRenderer::destroySystem();
    m_Renderer = nullptr;
    m_OwnsToolkit = false;
    m_ToolkitLog.reset();
  }
}

}  // namespace grelk
