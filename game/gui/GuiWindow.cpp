#include "game/gui/GuiWindow.h"

#include <CEGUI/CEGUI.h>

#include <cmath>
#include <exception>

#include "framework/input/DefaultInputMapper.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/messages/catalogue/InputMessages.h"
#include "framework/platform/Logging.h"

namespace grelk::gui {

GuiWindow::GuiWindow(std::int32_t windowType)
    : framework::Entity(Position(), nullptr),
      m_WindowType(windowType),
      m_WindowManager(CEGUI::WindowManager::getSingletonPtr()),
      m_RootWindow(m_WindowManager->createWindow("DefaultWindow", "")) {
  // A window that was never hidden brings the cursor to the display's
  // centre (the root fills the display once it is shown; until then it has
  // no size of its own).
  const CEGUI::Sizef size = CEGUI::System::getSingleton().getRenderer()->getDisplaySize();
  m_CursorPosition.x = static_cast<std::int32_t>(size.d_width * 0.5f);
  m_CursorPosition.y = static_cast<std::int32_t>(size.d_height * 0.5f);
  // Windows outlive the games: clearing the world leaves them.
  setExcluded(true);
  getHooks().addInitHook([this] { init(); });
}

GuiWindow::~GuiWindow() {
  // The widgets go with the toolkit's own clean-up (or the test's): the
  // window may be released on any thread, where no toolkit call may run.
  std::shared_ptr<framework::input::InputMapper> mapper;
  {
    std::lock_guard<std::mutex> lock(m_Lock);
    mapper = std::move(m_InputMapper);
  }
}

std::shared_ptr<framework::Worker> GuiWindow::getWorker() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_Worker;
}

void GuiWindow::setWorker(std::shared_ptr<framework::Worker> worker) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_Worker = std::move(worker);
}

std::shared_ptr<framework::input::InputMapper> GuiWindow::getInputMapper() const {
  std::lock_guard<std::mutex> lock(m_Lock);
  return m_InputMapper;
}

void GuiWindow::setInputMapper(std::shared_ptr<framework::input::InputMapper> mapper) {
  std::lock_guard<std::mutex> lock(m_Lock);
  m_InputMapper = std::move(mapper);
}

GuiWindow::CursorPosition GuiWindow::getCursorPosition() const {
  CursorPosition position;
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (worker) worker->invokeAndWait([&] { position = m_CursorPosition; });
  return position;
}

bool GuiWindow::runOnGuiAndWait(const framework::Worker::Call& call) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || worker->isStopped()) {
    GRELK_ERROR("Window " << m_WindowType << " has no GUI worker: its widget work is skipped");
    return false;
  }
  return worker->invokeAndWait(call);
}

void GuiWindow::sendToGame(const framework::messages::Message_base& message) {
  if (const std::shared_ptr<framework::Processing> processing = getProcessing()) processing->send(message);
}

// ---------------------------------------------------------------- life

void GuiWindow::init() {
  // The mapper keeps the GUI worker alive as long as it lives.
  setInputMapper(std::make_shared<framework::input::DefaultInputMapper>(getProcessing(), getWorker()));
  runOnGuiAndWait([this] {
    try {
      build();
    } catch (const std::exception& e) {
      // A layout or look missing from "cegui/" leaves this window without
      // its widgets, not the game without its render thread.
      GRELK_ERROR("Window " << m_WindowType << " could not build its widgets: " << e.what());
    }
  });
  // Muted until the window is shown (a subclass may have put its own in).
  if (const auto mapper = getInputMapper()) mapper->disable();
}

void GuiWindow::update() {
  if (isVisible()) {
    if (const auto mapper = getInputMapper()) mapper->update();
  }
  onFrame();
}

void GuiWindow::show() {
  if (!runOnGuiAndWait([this] { showOnGui(); })) return;
  // Queued behind whatever the GUI worker is doing now, so that input
  // already on its way does not reach the window that was just opened.
  const std::shared_ptr<framework::Worker> worker = getWorker();
  std::weak_ptr<framework::input::InputMapper> mapper = getInputMapper();
  worker->post([mapper] {
    if (const auto alive = mapper.lock()) alive->enable();
  });
}

void GuiWindow::showOnGui() {
  if (!m_RootWindow) return;
  CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
  context.setRootWindow(m_RootWindow);
  m_RootWindow->setEnabled(true);
  m_RootWindow->activate();
  m_RootWindow->setVisible(true);
  m_RootWindow->invalidate();
  m_Visible.store(true);
  onShow();
  sendToGame(framework::input::SetMouseCursorPositionMessage(m_CursorPosition.x, m_CursorPosition.y, 0, 0));
}

void GuiWindow::hide() {
  if (const auto mapper = getInputMapper()) mapper->disable();
  // The toolkit is not safe for concurrent use: hiding runs where showing does.
  runOnGuiAndWait([this] { hideOnGui(); });
}

void GuiWindow::hideOnGui() {
  if (!m_RootWindow) return;
  const CEGUI::Vector2f at = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
  // A display without a size yet leaves the cursor nowhere: the place kept
  // before stays.
  if (std::isfinite(at.d_x) && std::isfinite(at.d_y))
    m_CursorPosition = CursorPosition{static_cast<std::int32_t>(at.d_x), static_cast<std::int32_t>(at.d_y), 0, 0};
  m_RootWindow->setVisible(false);
  m_RootWindow->invalidate();
  m_RootWindow->setEnabled(false);
  m_Visible.store(false);
  onHide();
}

void GuiWindow::onShow() { sendToGame(GuiMouseCursorMessage(true, false)); }

void GuiWindow::onHide() { sendToGame(GuiMouseCursorMessage(false, true)); }

void GuiWindow::destroyRootWindow() {
  if (!m_RootWindow) return;
  CEGUI::GUIContext& context = CEGUI::System::getSingleton().getDefaultGUIContext();
  if (context.getRootWindow() == m_RootWindow) context.setRootWindow(nullptr);
  m_WindowManager->destroyWindow(m_RootWindow);
  m_RootWindow = nullptr;
  m_Visible.store(false);
}

void GuiWindow::setAsRootWindow() {
  if (!m_RootWindow) return;
  CEGUI::System::getSingleton().getDefaultGUIContext().setRootWindow(m_RootWindow);
}

void GuiWindow::setTextOnGuiWorker(CEGUI::Window* widget, std::string text) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || !widget) return;
  worker->invokeWhileAlive(shared_from_this(), [widget, text = std::move(text)](framework::Entity&) {
    widget->setText(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
  });
}

void GuiWindow::setProgressOnGuiWorker(CEGUI::ProgressBar* bar, float value) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || !bar) return;
  worker->invokeWhileAlive(shared_from_this(), [bar, value](framework::Entity&) { bar->setProgress(value); });
}

void GuiWindow::invokeOnGuiWorker(std::function<void()> call) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || !call) return;
  worker->invokeWhileAlive(weak_from_this(), [call = std::move(call)](framework::Entity&) { call(); });
}

void GuiWindow::postToGuiWorker(std::function<void()> call) {
  const std::shared_ptr<framework::Worker> worker = getWorker();
  if (!worker || !call) return;
  worker->postWhileAlive(weak_from_this(), [call = std::move(call)](framework::Entity&) { call(); });
}

}  // namespace grelk::gui
