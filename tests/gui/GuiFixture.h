#pragma once
// What the GUI tests stand on: the toolkit's null renderer, a running
// Processing, a GUI worker of the test's own and the GUI made on it the way
// Graphics makes it (init on the GUI worker), with the game's toolkit data
// read from the run folder. ProbeWindow is a window that tells on which
// thread its widget work ran; the fixture records the menu messages that
// reach the Processing's bus.
#include <gtest/gtest.h>

#include <CEGUI/CEGUI.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/Processing.h"
#include "framework/Worker.h"
#include "framework/messages/catalogue/GraphicsMessages.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "game/graphics/GraphicsEnvironment.h"
#include "game/items/CraftingBook.h"
#include "game/gui/GUI.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/MenuGame.h"
#include "game/gui/HudReader.h"
#include "game/gui/TextTable.h"
#include "gui/NullToolkit.h"
#include "support/EntityStart.h"
#include "support/ProcessingFixture.h"
#include "support/RunFolder.h"
#include "support/WaitFor.h"

namespace guitest {

class ProbeWindow : public grelk::gui::GuiWindow {
 public:
  explicit ProbeWindow(std::int32_t type) : GuiWindow(type) {}

  std::atomic<int> builds{0};
  std::atomic<bool> builtOnGui{false};
  std::atomic<int> showsOffGui{0};
  std::atomic<int> hidesOffGui{0};
  CEGUI::Window* label = nullptr;  // GUI worker

 protected:
  void build() override {
    ++builds;
    builtOnGui = getWorker()->isCurrentThread();
    label = createStaticText();
    getRootWindow()->addChild(label);
  }
  void onShow() override {
    if (!getWorker()->isCurrentThread()) ++showsOffGui;
    GuiWindow::onShow();
  }
  void onHide() override {
    if (!getWorker()->isCurrentThread()) ++hidesOffGui;
    GuiWindow::onHide();
  }
};

// The window input as the GUI sees it: it only remembers the mouse mode.
class RecordingInput : public grelk::GraphicsInput {
 public:
  void setMouseLook(bool on) override { mouseLook = on; }
  std::atomic<bool> mouseLook{true};
};

class GuiFixture : public ::testing::Test {
 protected:
  static inline const CEGUI::Sizef kScreen{1280.0f, 720.0f};

  void SetUp() override {
    nullToolkitWithVanilla();
    // The null renderer has no display of its own: the test's screen.
    CEGUI::System::getSingleton().notifyDisplaySizeChanged(kScreen);
    grelk::initTexts();
    grelk::setLanguage(grelk::kLanguageEnglishText);
    processing = testsupport::makeProcessing();
    framework::MessageDispatcher& bus = processing->getDispatcher();
    bus.connect<grelk::gui::GuiMouseCursorMessage>([this](const grelk::gui::GuiMouseCursorMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_CursorModes.emplace_back(m.getShowCursor(), m.getMouseLook());
    });
    bus.connect<framework::input::SetMouseCursorPositionMessage>(
        [this](const framework::input::SetMouseCursorPositionMessage& m) {
          std::lock_guard<std::mutex> lock(m_Lock);
          m_CursorMoves.emplace_back(m.getX(), m.getY());
        });
    bus.connect<grelk::gui::GuiMessage>([this](const grelk::gui::GuiMessage& m) {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_Commands.emplace_back(m.getCommand(), m.getWindowType());
    });
    guiWorker = std::make_shared<framework::Worker>(std::string("GuiTestWorker"));
    guiWorker->start();
  }

  void TearDown() override {
    if (gui) onGui([this] { gui->release(); });
    if (processing) processing->stop();
    gui.reset();
    testsupport::endStoppedProcessing(processing);
    guiWorker->stopAndJoin();
  }

  // The GUI as Graphics makes it, with the given windows added after the
  // game's own.
  void makeGui(const std::vector<std::int32_t>& probeTypes = {},
               std::shared_ptr<grelk::gui::MenuSettings> settings = nullptr) {
    gui = std::make_shared<grelk::GUI>(nullptr, guiWorker);
    gui->setProcessing(processing);
    gui->setSettings(std::move(settings));
    gui->setHudReader(hudReader);
    gui->setVideoCapture(videoCapture);
    if (beforeInit) beforeInit(*gui);
    gui->setCraftingBook(craftingBook);
    gui->setGame(menuGame);
    onGui([&] {
      gui->init(nullptr);
      gui->attachInput(input);
      for (std::int32_t type : probeTypes) {
        auto probe = std::make_shared<ProbeWindow>(type);
        probes.push_back(probe);
        gui->addWindow(probe);
      }
    });
    // The window's size, as Graphics tells it when it opens.
    processing->send(framework::messages::ScreenResizeMessage(
        framework::messages::ScreenSize{static_cast<std::int32_t>(kScreen.d_width),
                                        static_cast<std::int32_t>(kScreen.d_height), 0, 0}));
    settle();
    for (const auto& probe : probes)
      ASSERT_TRUE(testsupport::waitFor([&] { return gui->getWindow(probe->getWindowType()) == probe; }));
  }

  // Runs the call on the GUI worker and waits: whatever was queued there
  // before has run too.
  void onGui(const framework::Worker::Call& call) { ASSERT_TRUE(guiWorker->invokeAndWait(call)); }
  void settle() { onGui([] {}); }
  // A window is made where the GUI makes its windows: on the GUI worker.
  template <class Window>
  std::shared_ptr<Window> makeWindow(std::int32_t type) {
    std::shared_ptr<Window> window;
    onGui([&] { window = std::make_shared<Window>(type); });
    return window;
  }
  // The entity enters the Processing and is brought up (started) by its
  // entity frames.
  void addStarted(const std::shared_ptr<framework::Entity>& entity) {
    ASSERT_TRUE(testsupport::addEntityAndWaitUntilStarted(*processing, entity, [this] { processing->requestFrame(); }))
        << "the entity never started";
  }
  void command(std::int32_t command, std::int32_t window) {
    processing->send(grelk::gui::GuiMessage(command, window));
    settle();
  }

  // The types of the windows that are visible now.
  std::set<std::int32_t> visibleWindows() {
    std::set<std::int32_t> visible;
    for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type) {
      const auto window = gui->getWindow(type);
      if (window && window->isVisible()) visible.insert(type);
    }
    return visible;
  }
  // The type of the window whose root the toolkit draws; -1: none of them.
  std::int32_t displayedWindow() {
    std::int32_t displayed = -1;
    onGui([&] {
      CEGUI::Window* root = CEGUI::System::getSingleton().getDefaultGUIContext().getRootWindow();
      for (std::int32_t type = 0; type < grelk::gui::kWindowTypeCount; ++type) {
        const auto window = gui->getWindow(type);
        if (window && window->getRootWindow() == root) displayed = type;
      }
    });
    return displayed;
  }
  std::int32_t currentWindow() {
    std::int32_t current = -1;
    onGui([&] {
      if (const auto window = gui->getCurrentWindow()) current = window->getWindowType();
    });
    return current;
  }

  // The mouse mode as the toolkit and the window input have it:
  // {toolkit cursor shown, mouse look}.
  std::pair<bool, bool> mouseMode() {
    bool shown = false;
    onGui([&] { shown = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().isVisible(); });
    return {shown, input->mouseLook.load()};
  }
  std::vector<std::pair<bool, bool>> cursorModes() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_CursorModes;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> cursorMoves() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_CursorMoves;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> commands() const {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Commands;
  }

  testsupport::InRunFolder inRunFolder;
  std::shared_ptr<framework::Processing> processing;
  std::shared_ptr<framework::Worker> guiWorker;
  std::shared_ptr<RecordingInput> input = std::make_shared<RecordingInput>();
  std::shared_ptr<grelk::GUI> gui;
  // What the start menus read of the game; set before makeGui.
  std::shared_ptr<grelk::gui::MenuGame> menuGame;
  // What the head-up display reads of the game (none: an empty item bar).
  std::shared_ptr<grelk::gui::HudReader> hudReader;
  bool videoCapture = false;  // the "videocapture" option
  std::vector<std::shared_ptr<ProbeWindow>> probes;
  // Runs on the GUI before its init (window makers of other modules).
  std::function<void(grelk::GUI&)> beforeInit;
  // The crafting window's recipes, when a test sets one before makeGui.
  std::shared_ptr<grelk::gui::CraftingBook> craftingBook;

 private:
  mutable std::mutex m_Lock;
  std::vector<std::pair<bool, bool>> m_CursorModes;
  std::vector<std::pair<std::int32_t, std::int32_t>> m_CursorMoves;
  std::vector<std::pair<std::int32_t, std::int32_t>> m_Commands;
};

}  // namespace guitest
