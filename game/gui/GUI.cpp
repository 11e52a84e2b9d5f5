/*
 * Builds the menus, keeps them in a table indexed by window type and turns messages into switches
 * between them. createWindows starts the toolkit, subscribes to the messages and then hands each
 * window to the Processing, whose callback enters it in the table. The message handlers copy the
 * plain values they need and queue the widget work through onGui, so the switches run one after
 * another on the GUI worker. m_RegistryLock guards the table and the input pointer, which other
 * threads read as well.
 */
#include "game/gui/GUI.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Irrlicht/Renderer.h>

#include <utility>

#include "framework/Gamestate.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/platform/Logging.h"
#include "game/items/CraftingBook.h"
#include "game/gui/CraftingMenu.h"
#include "game/gui/ExperienceMenu.h"
#include "game/gui/GameMenu.h"
#include "game/gui/GameOverMenu.h"
#include "game/gui/GuiContext.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/HelpTextLog.h"
#include "game/gui/LoadGameMenu.h"
#include "game/gui/MenuGame.h"
#include "game/gui/InventoryWindow.h"
#include "game/gui/MultiplayerOptions.h"
#include "game/gui/NewGameInfoMenu.h"
#include "game/gui/NewGameMenu.h"
#include "game/gui/OptionsMenu.h"
#include "game/gui/StartMenu.h"
#include "game/gui/ToolkitLog.h"

namespace grelk {

GUI::GUI(std::shared_ptr<framework::irrlicht::IrrUtils> utils, std::shared_ptr<framework::Worker> worker)
    : m_Utils(std::move(utils)), m_Worker(std::move(worker)) {}

GUI::~GUI() {
  // These are plain connections, not scoped ones, so without this loop the slots would stay in the
  // dispatcher after the GUI is gone.
  for (boost::signals2::connection& connection : m_Connections) connection.disconnect();
  // A toolkit never released (its render thread gone first) still logs
  // through this object as the process ends: it stays.
  if (m_OwnsToolkit) static_cast<void>(m_ToolkitLog.release());
}

void GUI::setProcessing(std::shared_ptr<framework::Processing> processing) { m_Processing = std::move(processing); }

// Like the reader, the book and the game, the settings reach the windows as constructor arguments
// in createWindows, so a later call does not change windows already made.
void GUI::setSettings(std::shared_ptr<gui::MenuSettings> settings) { m_Settings = std::move(settings); }

void GUI::setHudReader(std::shared_ptr<gui::HudReader> reader) { m_HudReader = std::move(reader); }

void GUI::addWindowMaker(WindowMaker maker) {
  // An empty maker is dropped here because createWindows calls each stored one without checking
  // it.
  if (maker) m_WindowMakers.push_back(std::move(maker));
}
void GUI::setCraftingBook(std::shared_ptr<gui::CraftingBook> book) { m_CraftingBook = std::move(book); }
void GUI::setGame(std::shared_ptr<gui::MenuGame> game) { m_Game = std::move(game); }

std::shared_ptr<framework::Processing> GUI::processing() const {
  return m_Processing ? m_Processing : Gamestate::get().getProcessing();
}

void GUI::init(irr::IrrlichtDevice* device) {
  setDevice(device);
  createWindows();
}

void GUI::createWindows() {
  // Leaving before subscribe means that without a toolkit no message reaches the handlers, which
  // use the toolkit's singleton.
  if (!initCegui()) return;
  subscribe();
  m_HudRoot = m_WindowManager->createWindow("DefaultWindow", "");
  // Clicks that hit the root itself, and not a child that wants them, pass through it.
  m_HudRoot->setMousePassThroughEnabled(true);
  publishContext(m_HudRoot);
  // In the order of the game's start-up. The other windows keep empty
  // entries until they exist.
  addWindow(std::make_shared<gui::StartMenu>(m_Game));
  addWindow(std::make_shared<gui::GameMenu>());
  addWindow(std::make_shared<gui::InventoryWindow>(m_Utils, m_HudReader, m_VideoCapture));
  addWindow(std::make_shared<gui::NewGameMenu>(m_Game));
  addWindow(std::make_shared<gui::NewGameInfoMenu>());
  addWindow(std::make_shared<gui::LoadGameMenu>(m_Game));
  addWindow(std::make_shared<gui::MultiplayerOptions>());
  addWindow(std::make_shared<gui::OptionsMenu>(m_Settings));
  addWindow(std::make_shared<gui::HelpTextLog>());
  addWindow(std::make_shared<gui::GameOverMenu>());
  addWindow(std::make_shared<gui::ExperienceMenu>());
  addWindow(std::make_shared<gui::CraftingMenu>(m_CraftingBook));
  for (const WindowMaker& make : m_WindowMakers)
    if (WindowPtr window = make()) addWindow(std::move(window));
}

void GUI::subscribe() {
  const std::shared_ptr<framework::Processing> bus = processing();
  if (!bus) {
    GRELK_ERROR("The menus have no message service: no window will open");
    return;
  }
  // Delivered on the sender's thread; each handler hands its widget work to
  // the GUI worker, holding the GUI weakly.
  const std::weak_ptr<GUI> self = weak_from_this();
  framework::MessageDispatcher& dispatcher = bus->getDispatcher();
  m_Connections.push_back(dispatcher.connect<gui::GuiMessage>([self](const gui::GuiMessage& m) {
    if (const auto gui = self.lock()) gui->onGuiMessage(m);
  }));
  m_Connections.push_back(dispatcher.connect<gui::GuiMouseCursorMessage>([self](const gui::GuiMouseCursorMessage& m) {
    if (const auto gui = self.lock()) gui->onGuiMouseCursor(m);
  }));
  m_Connections.push_back(dispatcher.connect<framework::messages::ScreenResizeMessage>(
      [self](const framework::messages::ScreenResizeMessage& m) {
        if (const auto gui = self.lock()) gui->onScreenResize(m);
      }));
}

void GUI::addWindow(WindowPtr window, AddedCallback callback) {
  if (!window) return;
  const std::shared_ptr<framework::Processing> bus = processing();
  if (!bus) return;
  // The worker comes first, since the window builds its widgets when it enters the Processing.
  window->setWorker(m_Worker);
  const std::weak_ptr<GUI> self = weak_from_this();
  bus->addEntityWithCallback(
      window,
      AddedCallback([self, callback](const std::shared_ptr<framework::Entity>& entity) {
        const auto added = std::dynamic_pointer_cast<gui::GuiWindow>(entity);
        const auto gui = self.lock();
        if (!added || !gui) return;
        const std::int32_t type = added->getWindowType();
        // The type becomes an array index below, so an unknown one is refused; the caller's
        // callback does not run for it either.
        if (!gui::isWindowType(type)) {
          GRELK_ERROR("A window of type " << type << " has no place among the menus");
          return;
        }
        {
          // The lock covers the assignment alone. publishContext and the caller's callback run
          // after it is let go, so the callback may call getWindow, which takes the same
          // non-recursive mutex. A second window of the same type replaces the first.
          std::lock_guard<std::mutex> lock(gui->m_RegistryLock);
          gui->m_Windows[static_cast<std::size_t>(type)] = added;
        }
        // The hints draw on the head-up display from now on.
        if (type == gui::kInventoryWindow && added->getRootWindow()) gui->publishContext(added->getRootWindow());
        if (!callback.empty()) callback(entity);
      }),
      true);
}

GUI::WindowPtr GUI::getWindow(std::int32_t type) const {
  if (!gui::isWindowType(type)) return nullptr;
  std::lock_guard<std::mutex> lock(m_RegistryLock);
  return m_Windows[static_cast<std::size_t>(type)];
}

std::shared_ptr<gui::ExperienceMenu> GUI::getExperienceMenu() const {
  return std::dynamic_pointer_cast<gui::ExperienceMenu>(getWindow(gui::kExperienceMenu));
}

void GUI::setExperienceMenuPlayer() {
  // The call is not remembered: if the menu has no registry entry yet, nothing happens and it has
  // to be made again later.
  if (const std::shared_ptr<gui::ExperienceMenu> menu = getExperienceMenu())
    menu->setPlayer(Gamestate::get().getPlayer());
}

void GUI::onGui(std::function<void(GUI&)> call) {
  // Without a running worker the call is dropped silently, so callers must not count on it having
  // run.
  if (!m_Worker || m_Worker->isStopped()) return;
  m_Worker->invokeWhileAlive(weak_from_this(), std::move(call));
}

// ---------------------------------------------------------------- switching

void GUI::onGuiMessage(const gui::GuiMessage& message) {
  // The queued call may run after the handler has returned, when the message may be gone, so it
  // captures two integers and not the reference.
  const std::int32_t command = message.getCommand(), type = message.getWindowType();
  onGui([command, type](GUI& gui) { gui.switchWindow(command, type); });
}

void GUI::switchWindow(std::int32_t command, std::int32_t type) {
  // Other commands end here, before a window is looked up or a warning logged.
  if (command != gui::GuiData::kShow && command != gui::GuiData::kHide && command != gui::GuiData::kToggle) return;
  const WindowPtr window = getWindow(type);
  if (!window && type == gui::kInventoryWindow) {
    // The game's HUD stands in for the inventory window until it exists.
    if (command != gui::GuiData::kHide && m_CurrentWindow) m_CurrentWindow->hide();
    m_CurrentWindow.reset();
    showInventoryWindow();
    return;
  }
  if (!window) {
    GRELK_WARN("No window " << type << " to " << (command == gui::GuiData::kHide ? "close" : "open"));
    return;
  }
  if (command == gui::GuiData::kShow) openWindow(window);
  else if (command == gui::GuiData::kHide) closeWindow(window);
  else toggleWindow(window);
}

void GUI::openWindow(const WindowPtr& window) {
  // The inventory window can be visible without being m_CurrentWindow, because closeWindow shows
  // it after clearing that member. Hiding the current window alone would miss it.
  const WindowPtr inventory = getWindow(gui::kInventoryWindow);
  if (inventory && inventory != window) inventory->hide();
  if (m_CurrentWindow) m_CurrentWindow->hide();
  // Showing comes after the hiding, so opening the window that is already current hides it first
  // and still leaves it visible.
  window->show();
  m_CurrentWindow = window;
}

void GUI::closeWindow(const WindowPtr& window) {
  // When the target is the inventory window itself, it is hidden here and shown again below, so it
  // ends up visible.
  window->hide();
  m_CurrentWindow.reset();
  showInventoryWindow();
}

void GUI::toggleWindow(const WindowPtr& window) {
  // Visibility decides, not m_CurrentWindow: after a close the inventory window is shown while no
  // window is current.
  if (window->isVisible()) closeWindow(window);
  else openWindow(window);
}

void GUI::showInventoryWindow() {
  if (const WindowPtr inventory = getWindow(gui::kInventoryWindow)) {
    inventory->show();
    return;
  }
  // The game's HUD until the inventory window exists: the hints draw there.
  if (m_HudRoot) CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(m_HudRoot);
}

void GUI::hideAllWindows() {
  // The message is sent from inside the same worker call, after the hiding, so the start menu it
  // opens cannot be caught by that hiding.
  onGui([](GUI& gui) {
    gui.hideVisibleOnGui();
    if (const std::shared_ptr<framework::Processing> bus = gui.processing())
      bus->send(gui::GuiMessage(gui::GuiData::kShow, gui::kStartMenu));
  });
}

void GUI::hideVisibleWindows() {
  onGui([](GUI& gui) { gui.hideVisibleOnGui(); });
}

void GUI::hideVisibleOnGui() {
  for (std::int32_t type = 0; type < gui::kWindowTypeCount; ++type) {
    // getWindow locks for each entry by itself, so hide runs without the lock and may lead to
    // another lookup in the registry.
    const WindowPtr window = getWindow(type);
    if (window && window->isVisible()) window->hide();
  }
}

// ---------------------------------------------------------------- mouse, size

void GUI::attachInput(const std::shared_ptr<GraphicsInput>& input) {
  if (!input) return;
  {
    std::lock_guard<std::mutex> lock(m_RegistryLock);
    m_Input = input;
  }
  CEGUI::IrrlichtRenderer* renderer = m_Renderer;
  // Under a renderer other than the engine's there is no widget callback, but the keyboard query
  // below is installed all the same.
  if (renderer) input->setWidgetInput([renderer](const irr::SEvent& event) { renderer->injectEvent(event); });
  const std::weak_ptr<const GUI> self = weak_from_this();
  input->setKeyboardQuery([self] {
    const auto gui = self.lock();
    return gui ? gui->keyboardHolder() : GraphicsInput::KeyboardHolder::Game;
  });
}

namespace {

// A box that takes typing has the toolkit's input focus (GUI worker).
bool isTextBoxFocused() {
  // The pointer form gives null when no toolkit runs, so the question can be answered with false.
  CEGUI::System* system = CEGUI::System::getSingletonPtr();
  if (!system) return false;
  CEGUI::Window* root = system->getDefaultGUIContext().getRootWindow();
  if (!root || !root->isEffectiveVisible()) return false;
  CEGUI::Window* active = root->getActiveChild();
  // The effective checks count the parents too, so a box inside a hidden or disabled window does
  // not hold the keyboard.
  if (!active || !active->isEffectiveVisible() || active->isEffectiveDisabled()) return false;
  // A read-only box can have the focus but takes no typing, so the keys are not kept for it.
  if (const auto* box = dynamic_cast<const CEGUI::Editbox*>(active)) return !box->isReadOnly();
  if (const auto* box = dynamic_cast<const CEGUI::MultiLineEditbox*>(active)) return !box->isReadOnly();
  return false;
}

}  // namespace

GraphicsInput::KeyboardHolder GUI::keyboardHolder() const {
  bool typing = false;
  if (m_Worker && !m_Worker->isCurrentThread()) {
    // The lambda writes to a local by reference, which relies on invokeAndWait returning only
    // after the call has run. With a stopped worker typing stays false and the registry alone
    // decides.
    if (!m_Worker->isStopped()) m_Worker->invokeAndWait([&typing] { typing = isTextBoxFocused(); });
  } else {
    typing = isTextBoxFocused();
  }
  // Tested before the menus, so a focused box inside a shown menu gives TextBox and not Menu.
  if (typing) return GraphicsInput::KeyboardHolder::TextBox;
  // Taken only after the wait above: work on the GUI worker may need this lock, and holding it
  // while waiting for that worker could block both threads for good.
  std::lock_guard<std::mutex> lock(m_RegistryLock);
  for (const WindowPtr& window : m_Windows) {
    if (window && window->isVisible() && gui::isMenuOutsidePlay(window->getWindowType()))
      return GraphicsInput::KeyboardHolder::Menu;
  }
  return GraphicsInput::KeyboardHolder::Game;
}

void GUI::onGuiMouseCursor(const gui::GuiMouseCursorMessage& message) {
  // The two settings take different ways: the cursor change is queued for the GUI worker, while
  // mouse look is set at once on the sender's thread.
  const bool cursorShown = message.getShowCursor(), mouseLook = message.getMouseLook();
  onGui([cursorShown](GUI&) {
    CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().setVisible(cursorShown);
  });
  std::shared_ptr<GraphicsInput> input;
  {
    std::lock_guard<std::mutex> lock(m_RegistryLock);
    // The shared pointer keeps the input alive past the lock, so setMouseLook is called without
    // holding it.
    input = m_Input.lock();
  }
  if (input) input->setMouseLook(mouseLook);
}

void GUI::onScreenResize(const framework::messages::ScreenResizeMessage& message) {
  const float width = static_cast<float>(message.getWidth()), height = static_cast<float>(message.getHeight());
  onGui([width, height](GUI&) {
    CEGUI::System& system = CEGUI::System::getSingleton();
    // The size goes first, because a null constraint area below stands for the whole display as
    // the toolkit knows it at that moment.
    system.notifyDisplaySizeChanged(CEGUI::Sizef(width, height));
    // The cursor keeps the area of the display it was made on until told:
    // without this it could not reach the new part of a larger window.
    system.getDefaultGUIContext().getMouseCursor().setConstraintArea(nullptr);
  });
}

}  // namespace grelk
