/*
 * Runs the multiplayer menu: clicks become requests to the game, and the answers come back later
 * as LanStatusMessage. An answer is handed to the GUI worker, stored in m_LanStatus and turned
 * into the status line by showLanStatus. Keeping the last answer lets the same method write the
 * line again when the language changes. The click handlers never touch the status line themselves.
 */
#include "game/gui/MultiplayerOptions.h"

#include <CEGUI/CEGUI.h>

#include <string>

#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/Processing.h"
#include "framework/messages/catalogue/NetworkMessages.h"
#include "game/assets/AssetNames.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

MultiplayerOptions::MultiplayerOptions() : GuiWindow(kMultiplayerOptions) {}

MultiplayerOptions::~MultiplayerOptions() = default;

void MultiplayerOptions::build() {
  // The layout's texts are English; the recorded ones follow the language.
  CEGUI::Window* layout = loadLayout(assets::layoutMultiplayerOptions);
  // getChild throws when the layout lacks the name, so a child missing from the layout ends the
  // build here and the lines below can use the pointers unchecked.
  m_Join = layout->getChild("Join");
  m_Host = layout->getChild("Host");
  m_OpenLan = layout->getChild("OpenLAN");
  m_Back = layout->getChild("Back");
  m_Status = layout->getChild("Status");
  setWindowText(TEXT_MULTIPLAYER, layout->getChild("Title"));
  setWindowText(TEXT_JOIN_GAME, m_Join);
  setWindowText(TEXT_HOST_GAME, m_Host);
  setWindowText(TEXT_OPEN_TO_LAN, m_OpenLan);
  setWindowText(TEXT_BACK, m_Back);
  m_OpenLan->subscribeEvent(CEGUI::Window::EventMouseClick,
                            CEGUI::Event::Subscriber(&MultiplayerOptions::onOpenLan, this));
  m_Join->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&MultiplayerOptions::onJoin, this));
  m_Back->subscribeEvent(CEGUI::Window::EventMouseClick, CEGUI::Event::Subscriber(&MultiplayerOptions::onBack, this));
  // Comes last, so the widgets are already in place when the first answer is shown.
  subscribe();
}

// The unchecked cast holds because the object behind getSelf is this window. It needs the window
// to be owned by a shared_ptr.
std::shared_ptr<MultiplayerOptions> MultiplayerOptions::self() {
  return std::static_pointer_cast<MultiplayerOptions>(getSelf());
}

void MultiplayerOptions::subscribe() {
  const std::shared_ptr<framework::Processing> processing = getProcessing();
  // Without processing the language listener is not added either; the status line then keeps what
  // it shows.
  if (!processing) return;
  const std::weak_ptr<MultiplayerOptions> weak = self();
  using framework::messages::LanStatusMessage;
  // The answer comes on the network side's thread; the widget is set on the
  // GUI worker. The handler holds the window weakly.
  const auto connection = processing->getDispatcher().connect<LanStatusMessage>([weak](const LanStatusMessage& m) {
    // Locking keeps the window alive just long enough to fetch its worker. The weak pointer is
    // passed on, so a window closed while the call is queued is not kept alive by it.
    const auto window = weak.lock();
    if (!window) return;
    if (const auto worker = window->getWorker()) {
      // The message is captured by value because the queued call can run after the reference
      // passed to the handler has ended.
      worker->invokeWhileAlive(weak, [m](MultiplayerOptions& alive) {
        alive.m_LanStatus = m;
        alive.showLanStatus();
      });
    }
  });
  keepConnection(connection);
  m_Subscriptions.emplace_back(connection);
  // The status line is put together from a text and a port or host, so it is not recorded with
  // setWindowText like the buttons and has to be rebuilt here.
  addLanguageChangeListener([weak] {
    if (const auto window = weak.lock()) {
      if (const auto worker = window->getWorker()) worker->invokeWhileAlive(weak, &MultiplayerOptions::showLanStatus);
    }
  });
}

namespace {

// The status line's text id for an answer of the network side, and whether
// the port or the other game's address follows it.
struct StatusText {
  // The defaults mean that there is nothing to show: TEXT_EMPTY is what showLanStatus tests for to
  // clear the line.
  Texts text = TEXT_EMPTY;
  enum { kNothing, kPort, kHost } follows = kNothing;
};

StatusText statusTextOf(framework::messages::LanStatusMessage::Status status) {
  using framework::messages::LanStatusMessage;
  switch (status) {
    case LanStatusMessage::kOpen:
      return {TEXT_LAN_OPEN_ON_PORT, StatusText::kPort};
    case LanStatusMessage::kPortTaken:
      return {TEXT_LAN_PORT_TAKEN, StatusText::kPort};
    case LanStatusMessage::kUnavailable:
      return {TEXT_LAN_UNAVAILABLE, StatusText::kNothing};
    case LanStatusMessage::kGameHeard:
      return {TEXT_LAN_GAME_HEARD, StatusText::kHost};
    case LanStatusMessage::kNoGameHeard:
      return {TEXT_LAN_NO_GAME_HEARD, StatusText::kNothing};
    case LanStatusMessage::kJoining:
      return {TEXT_LAN_JOINING, StatusText::kHost};
    case LanStatusMessage::kJoined:
      return {TEXT_LAN_JOINED, StatusText::kHost};
    case LanStatusMessage::kJoinFailed:
      return {TEXT_LAN_JOIN_FAILED, StatusText::kHost};
    case LanStatusMessage::kJoinEnded:
      return {TEXT_LAN_GAME_ENDED, StatusText::kHost};
    // A status without a text of its own clears the line instead of leaving an outdated answer.
    default:
      return {};
  }
}

}  // namespace

// Runs on the GUI worker, both for new answers and for language changes, and reads only
// m_LanStatus, so repeating it does no harm.
void MultiplayerOptions::showLanStatus() {
  if (!m_Status) return;
  const StatusText shown = statusTextOf(m_LanStatus.getStatus());
  if (shown.text == TEXT_EMPTY) {
    m_Status->setText("");
    return;
  }
  // The text is fetched anew at each call, which gives the current language. An open game on port
  // 5000 shows that text followed by " 5000".
  CEGUI::String text = getText(shown.text);
  // Both are plain ASCII: a port number, an address as the socket layer wrote it.
  if (shown.follows == StatusText::kPort) text += " " + std::to_string(m_LanStatus.getPort());
  if (shown.follows == StatusText::kHost) text += " " + m_LanStatus.getHost();
  m_Status->setText(text);
}

// The exchange sets the flag and returns its former value in one step: false at the first opening,
// which sends the request, and true at later ones, which send nothing.
void MultiplayerOptions::onShow() {
  GuiWindow::onShow();
  // Games on the local network are listened for from the first opening on.
  if (!m_LanListenerRequested.exchange(true)) sendToGame(framework::messages::ListenForLanGamesMessage());
}

// Returning true marks the click as handled. The outcome is not known yet at this point.
bool MultiplayerOptions::onOpenLan(const CEGUI::EventArgs&) {
  sendToGame(framework::messages::OpenToLanMessage());
  return true;
}

bool MultiplayerOptions::onJoin(const CEGUI::EventArgs&) {
  sendToGame(framework::messages::JoinLanGameMessage());
  return true;
}

// Only asks for the start menu; requests already sent are not withdrawn.
bool MultiplayerOptions::onBack(const CEGUI::EventArgs&) {
  sendToGame(GuiMessage(GuiData::kShow, kStartMenu));
  return true;
}

}  // namespace grelk::gui
