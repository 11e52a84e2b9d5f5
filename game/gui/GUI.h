#pragma once
// The game's menus: starts the widget toolkit in the game window, makes the
// windows, keeps them in a registry by window type (WindowTypes.h) and
// switches between them when a GuiMessage (221) arrives. It also sets the
// mouse mode (222: toolkit cursor, mouse look) and tells the toolkit the
// display size (155). It decides nothing itself: every change of window
// comes as a message.
//
//   Graphics init (render thread) -> GUI(utils, worker) -> init(device):
//     initCegui, subscriptions, the windows added to the Processing (each
//     builds its widgets) -> attachInput (events to the toolkit)
//   Graphics start -> hideAllWindows -> GuiMessage(open, start menu)
//   GuiMessage from any thread -> the switch runs on the GUI worker
//   Graphics destroy (render thread) -> release: windows' widgets and the
//     toolkit go before the device
//
// Switching: open hides the inventory window (unless it is the target) and
// the current window, then shows the target, which becomes current; close
// hides the target, forgets the current window and shows the inventory
// window; toggle closes a visible target and opens a hidden one. A registry
// entry whose window does not exist (yet) makes the command a logged no-op,
// except for the inventory window: until it exists, the HUD stand-in (the
// root the GUI context hands the hints) takes its place in every command.
//
// Threads: the handlers run on the sender's thread and hand the switch to
// the GUI worker (at once when already there), so every widget call, the
// current window and the order of the commands stay on that one thread.
// The registry is filled during start-up and read under its lock.
#include <boost/signals2/connection.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/Callback.h"
#include "framework/Worker.h"
#include "game/graphics/GraphicsEnvironment.h"
#include "game/gui/WindowTypes.h"

namespace CEGUI {
class IrrlichtRenderer;
class Window;
class WindowManager;
}  // namespace CEGUI

namespace framework {
class Entity;
class Processing;
namespace irrlicht {
class IrrUtils;
}
namespace messages {
class ScreenResizeMessage;
}
}  // namespace framework

namespace grelk {

namespace gui {
class CraftingBook;
class ExperienceMenu;
class GuiMessage;
class GuiMouseCursorMessage;
class GuiWindow;
class MenuGame;
class HudReader;
class MenuSettings;
class ToolkitLog;
}  // namespace gui

class GUI : public GraphicsGui, public std::enable_shared_from_this<GUI> {
 public:
  using WindowPtr = std::shared_ptr<gui::GuiWindow>;
  using AddedCallback = framework::Callback<void (*)(const std::shared_ptr<framework::Entity>&)>;
  // Makes a window of a module that game_gui cannot name (one that needs the
  // items, say); runs on the GUI worker when the windows are made.
  using WindowMaker = std::function<WindowPtr()>;

  GUI(std::shared_ptr<framework::irrlicht::IrrUtils> utils, std::shared_ptr<framework::Worker> worker);
  ~GUI() override;

  // What the windows need besides the toolkit; set before init. Without a
  // processing the game state's is used.
  void setProcessing(std::shared_ptr<framework::Processing> processing);
  void setSettings(std::shared_ptr<gui::MenuSettings> settings);
  // What the head-up display reads of the game, and whether it is hidden
  // for recording ("videocapture").
  void setHudReader(std::shared_ptr<gui::HudReader> reader);
  void setVideoCapture(bool videoCapture) { m_VideoCapture = videoCapture; }
  // Before init: its window is added after the GUI's own, in the order given.
  void addWindowMaker(WindowMaker maker);
  // The recipes of the crafting window (without one it lists nothing).
  void setCraftingBook(std::shared_ptr<gui::CraftingBook> book);
  // The saved worlds, the language and the uploads, for the start menus.
  void setGame(std::shared_ptr<gui::MenuGame> game);

  // GUI worker: stores the device, then createWindows.
  void init(irr::IrrlichtDevice* device);
  void setDevice(irr::IrrlichtDevice* device) override { m_Device = device; }
  // GUI worker. Starts the toolkit's renderer for the engine over the device,
  // unless a toolkit already runs (tests start the null renderer), then loads
  // the game's toolkit data from "cegui/". False, logged, when no toolkit
  // could be started: the game then runs without menus.
  bool initCegui();
  void createWindows() override;
  // The window gets the GUI worker and enters the Processing; once it is
  // there it takes its registry entry and the callback (if any) runs.
  void addWindow(WindowPtr window, AddedCallback callback = AddedCallback());
  // A copy of the registry entry; empty for an unknown type.
  WindowPtr getWindow(std::int32_t type) const;
  // The experience window (empty until it is built), and handing it the
  // game state's player once the player exists (any thread).
  std::shared_ptr<gui::ExperienceMenu> getExperienceMenu() const;
  void setExperienceMenuPlayer();

  void hideAllWindows() override;
  void hideVisibleWindows() override;
  void render() override;
  void attachInput(const std::shared_ptr<GraphicsInput>& input) override;
  void release() override;

  // Message handlers (any thread).
  void onGuiMessage(const gui::GuiMessage& message);
  void onGuiMouseCursor(const gui::GuiMouseCursorMessage& message);
  void onScreenResize(const framework::messages::ScreenResizeMessage& message);

  // GUI worker: the switches of onGuiMessage.
  void openWindow(const WindowPtr& window);
  void closeWindow(const WindowPtr& window);
  void toggleWindow(const WindowPtr& window);

  // Who holds the keyboard now: a text box with the focus, a shown menu
  // outside play, or the game. The toolkit is read on the GUI worker (at
  // once when called there, as the window's events are).
  GraphicsInput::KeyboardHolder keyboardHolder() const;

  // The toolkit renderer made for the engine (null under another renderer).
  CEGUI::IrrlichtRenderer* getRenderer() const { return m_Renderer; }
  const std::shared_ptr<framework::Worker>& getWorker() const { return m_Worker; }
  // GUI worker: the window that the last open showed (none after a close).
  WindowPtr getCurrentWindow() const { return m_CurrentWindow; }
  // GUI worker: the HUD stand-in shown while no inventory window exists.
  CEGUI::Window* getHudRoot() const { return m_HudRoot; }

 private:
  std::shared_ptr<framework::Processing> processing() const;
  void subscribe();
  // Runs the call on the GUI worker with this GUI alive, without waiting.
  void onGui(std::function<void(GUI&)> call);
  void switchWindow(std::int32_t command, std::int32_t type);
  void hideVisibleOnGui();
  void showInventoryWindow();
  // The hints' context over the given HUD root (GUI worker).
  void publishContext(CEGUI::Window* hudRoot);

  std::shared_ptr<framework::irrlicht::IrrUtils> m_Utils;
  std::shared_ptr<framework::Worker> m_Worker;
  irr::IrrlichtDevice* m_Device = nullptr;
  CEGUI::WindowManager* m_WindowManager = nullptr;
  CEGUI::IrrlichtRenderer* m_Renderer = nullptr;
  mutable std::mutex m_RegistryLock;
  std::array<WindowPtr, gui::kWindowTypeCount> m_Windows;  // m_RegistryLock
  WindowPtr m_CurrentWindow;  // GUI worker
  CEGUI::Window* m_HudRoot = nullptr;  // GUI worker
  std::shared_ptr<framework::Processing> m_Processing;
  std::shared_ptr<gui::MenuSettings> m_Settings;
  std::shared_ptr<gui::HudReader> m_HudReader;
  bool m_VideoCapture = false;
  std::vector<WindowMaker> m_WindowMakers;
  std::shared_ptr<gui::CraftingBook> m_CraftingBook;
  std::shared_ptr<gui::MenuGame> m_Game;
  std::weak_ptr<GraphicsInput> m_Input;
  std::vector<boost::signals2::connection> m_Connections;
  bool m_OwnsToolkit = false;
  std::unique_ptr<gui::ToolkitLog> m_ToolkitLog;  // while this GUI's toolkit runs
  std::optional<std::chrono::steady_clock::time_point> m_LastRender;  // GUI worker
};

}  // namespace grelk
