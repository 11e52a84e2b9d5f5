#pragma once
// The start, new-game, story and load-game menus over the real game side
// (GameMenuAccess over a GameData and the settings in a folder of the
// test's own), with every message the menus send to the game recorded in
// order as short texts: "216", "220", "83", "221:<command>:<window>",
// "218:<name>" (new world) and "219:<name>" (load).
#include <CEGUI/CEGUI.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/WorldMessages.h"
#include "game/app/GameData.h"
#include "game/app/GameMenus.h"
#include "game/app/Settings.h"
#include "gui/GuiFixture.h"
#include "support/TempFolder.h"

namespace guitest {

class StartMenusFixture : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    std::filesystem::create_directories(saves);
    gameData = std::make_shared<grelk::GameData>(folder / "gamedata.dat", saves);
    options = std::make_shared<grelk::Options>(folder / "settings.cfg");
    menuGame = std::make_shared<grelk::GameMenuAccess>(options, gameData);
    namespace fm = framework::messages;
    framework::MessageDispatcher& bus = processing->getDispatcher();
    bus.connect<fm::ResumePlayMessage>([this](const fm::ResumePlayMessage&) { record("216"); });
    bus.connect<fm::ExitRequestedMessage>([this](const fm::ExitRequestedMessage&) { record("220"); });
    bus.connect<fm::StoryContinuedMessage>([this](const fm::StoryContinuedMessage&) { record("83"); });
    bus.connect<grelk::gui::GuiMessage>([this](const grelk::gui::GuiMessage& m) {
      record("221:" + std::to_string(m.getCommand()) + ":" + std::to_string(m.getWindowType()));
    });
    bus.connect<grelk::NewGameMessage>([this](const grelk::NewGameMessage& m) {
      record(std::string(m.isNewGame() ? "218:" : "218 not new:") + m.getWorldName());
    });
    bus.connect<grelk::LoadGameMessage>([this](const grelk::LoadGameMessage& m) {
      record(std::string(m.isNewGame() ? "219 new:" : "219:") + m.getWorldName());
    });
  }

  void makeWorldFolder(const std::string& name) { std::filesystem::create_directories(saves + "/" + name); }

  // The GUI with its own windows, the given one opened; the record starts
  // empty after that.
  template <class Window>
  std::shared_ptr<Window> openMenu(std::int32_t type) {
    if (!gui) makeGui();
    command(grelk::gui::GuiData::kShow, type);
    clearSent();
    return std::dynamic_pointer_cast<Window>(gui->getWindow(type));
  }

  std::vector<std::string> sent() const {
    std::lock_guard<std::mutex> lock(m_SentLock);
    return m_Sent;
  }
  void clearSent() {
    settle();
    std::lock_guard<std::mutex> lock(m_SentLock);
    m_Sent.clear();
  }

  // The toolkit's "MouseClick" on the widget, as the button handlers take it.
  void click(CEGUI::Window* widget) {
    onGui([&] {
      CEGUI::MouseEventArgs args(widget);
      args.button = CEGUI::LeftButton;
      widget->fireEvent(CEGUI::Window::EventMouseClick, args);
    });
    settle();
  }
  // Key presses and characters through the toolkit's input, as the game
  // window's events reach it: they go to the active widget.
  void pressKey(CEGUI::Key::Scan key) {
    onGui([&] {
      CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
      context.injectKeyDown(key);
      context.injectKeyUp(key);
    });
    settle();
  }
  void typeText(const std::u32string& text) {
    for (const char32_t c : text) {
      onGui([&] {
        CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
        context.injectChar(static_cast<CEGUI::String::value_type>(c));
      });
    }
    settle();
  }
  static std::string textOf(const CEGUI::Window* widget) { return widget ? widget->getText().c_str() : ""; }

  testsupport::TempFolder folder{"tarvok-start-menus"};
  std::string saves = folder / "saves";
  std::shared_ptr<grelk::GameData> gameData;
  std::shared_ptr<grelk::Options> options;

 private:
  void record(std::string text) {
    std::lock_guard<std::mutex> lock(m_SentLock);
    m_Sent.push_back(std::move(text));
  }

  mutable std::mutex m_SentLock;
  std::vector<std::string> m_Sent;
};

}  // namespace guitest
