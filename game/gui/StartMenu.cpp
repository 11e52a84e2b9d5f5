/*
 * Builds the start menu's widgets and turns clicks, keys and one World message into messages for
 * the game. Clicks arrive on the GUI worker, while C and X come through an input mapper on the
 * key's thread, so the key paths ask the GUI worker for the state of a widget and wait for the
 * answer before they act. The handlers set up in init may run while no widgets exist, so those
 * that use a widget check the root window and the widget first.
 */
#include "game/gui/StartMenu.h"

#include <CEGUI/CEGUI.h>

#include <utility>

#include "framework/Globals.h"
#include "framework/messages/catalogue/GuiMessages.h"
#include "framework/platform/Logging.h"
#include "game/gui/MenuGame.h"
#include "game/gui/MenuLayout.h"
#include "game/gui/StartMenuInputMapper.h"
#include "game/gui/TextTable.h"
#include "game/gui/WindowTypes.h"

namespace grelk::gui {

namespace {

constexpr RelativeArea kButtonColumn{0.4f, 0.1f, 0.2f, 0.08f};
constexpr float kButtonStep = 0.1f;
constexpr CEGUI::uint kEnglishItem = 0;
constexpr CEGUI::uint kRussianItem = 1;
const char* const kItemBrush = "Vanilla-Images/GenericBrush";

// Rows count from 0 and start 0.1 apart, each 0.08 high, which leaves a gap of 0.02. Row 5, the
// last one used, starts at 0.1 + 0.1 * 5 = 0.6 and ends at 0.68, just above the feedback box at
// 0.7.
RelativeArea columnRow(int row) {
  return RelativeArea{kButtonColumn.x, kButtonColumn.y + kButtonStep * static_cast<float>(row), kButtonColumn.width,
                      kButtonColumn.height};
}

// The item's id, not its text, tells onLanguageChosen which language was picked. The list that the
// item is added to deletes it.
CEGUI::ListboxTextItem* languageItem(const char* utf8Name, CEGUI::uint id) {
  auto* item = new CEGUI::ListboxTextItem(CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8Name)), id);
  // Without a brush image the toolkit draws no highlight behind the selected item.
  item->setSelectionBrushImage(kItemBrush);
  return item;
}

}  // namespace

StartMenu::StartMenu(std::shared_ptr<MenuGame> game) : GuiWindow(kStartMenu), m_Game(std::move(game)) {}

StartMenu::~StartMenu() = default;

void StartMenu::init() {
  GuiWindow::init();
  // Held weakly: the keys and the World may report after the menu is gone.
  const std::weak_ptr<framework::Entity> self = weak_from_this();
  // A letter typed into the feedback box is text, not a command.
  const auto withMenu = [self](void (StartMenu::*action)()) {
    // The lock yields a shared pointer that keeps the menu alive until the action returns; once
    // the menu is gone the key does nothing.
    return [self, action] {
      const auto menu = std::static_pointer_cast<StartMenu>(self.lock());
      if (menu && !menu->isTypingFeedback()) ((*menu).*action)();
    };
  };
  connectToProcessing<ContinueButtonSetStateMessage>([self](const ContinueButtonSetStateMessage& message) {
    if (const auto menu = std::static_pointer_cast<StartMenu>(self.lock())) menu->onContinueButtonSetState(message);
  });
  auto mapper = std::make_shared<StartMenuInputMapper>(getProcessing(), getWorker(), withMenu(&StartMenu::onContinueKey),
                                                       withMenu(&StartMenu::onExit));
  // Muted like every window's mapper until the menu is shown.
  mapper->disable();
  setInputMapper(std::move(mapper));
}

void StartMenu::build() {
  CEGUI::Window* container = addMenuBackdrop(*this);
  // The language list comes before the labels, because it sets the language that the texts below
  // are read in.
  buildLanguageList(container);

  // Wraps an action that returns nothing into a click handler; the true it returns tells the
  // toolkit that the click is handled.
  const auto act = [this](void (StartMenu::*action)()) {
    return CEGUI::Event::Subscriber([this, action](const CEGUI::EventArgs&) {
      (this->*action)();
      return true;
    });
  };
  const auto opens = [this](const char* logLine, std::int32_t window) {
    return CEGUI::Event::Subscriber(
        [this, logLine, window](const CEGUI::EventArgs&) { return openWindow(logLine, window); });
  };

  m_ContinueButton = addMenuButton(*this, container, TEXT_CONTINUE, columnRow(0), act(&StartMenu::onContinue));
  m_ContinueButton->setEnabled(false);
  m_NewGameButton = addMenuButton(*this, container, TEXT_NEW_GAME, columnRow(1), opens("NEW GAME clicked", kNewGameMenu));
  m_MultiplayerButton =
      addMenuButton(*this, container, TEXT_MULTIPLAYER, columnRow(2), opens(nullptr, kMultiplayerOptions));
  m_LoadButton = addMenuButton(*this, container, TEXT_LOAD, columnRow(3), opens("LOAD clicked", kLoadGameMenu));
  m_OptionsButton = addMenuButton(*this, container, TEXT_OPTIONS, columnRow(4), opens("OPTIONS clicked", kOptionsMenu));
  m_LogMessagesButton =
      addMenuButton(*this, container, TEXT_LOG_MESSAGES, columnRow(5), opens("HELPTEXTLOG clicked", kHelpTextLog));

  m_FeedbackBox = createMultiLineEditbox();
  placeRelative(m_FeedbackBox, 0.25f, 0.7f, 0.5f, 0.1f);
  setWindowText(TEXT_FEEDBACK_LABEL, m_FeedbackBox);
  container->addChild(m_FeedbackBox);

  m_SendFeedbackButton = addMenuButton(*this, container, TEXT_SEND_FEEDBACK, RelativeArea{0.25f, 0.8f, 0.2f, 0.08f},
                                       act(&StartMenu::onSendFeedback));
  m_ExitButton = addMenuButton(*this, container, TEXT_EXIT, RelativeArea{0.55f, 0.8f, 0.2f, 0.08f},
                               act(&StartMenu::onExit));

  m_VersionLabel = createStaticText(false);
  // Room for a long version (a build's commit and date), kept to the right
  // corner.
  placeRelative(m_VersionLabel, 0.5f, 0.95f, 0.49f, 0.05f);
  setNoFrame(m_VersionLabel);
  setNoBackground(m_VersionLabel);
  m_VersionLabel->setProperty("HorzFormatting", "RightAligned");
  // Not recorded: the version reads the same in every language.
  m_VersionLabel->setText(reinterpret_cast<const CEGUI::utf8*>(framework::versionText().c_str()));
  container->addChild(m_VersionLabel);
}

void StartMenu::buildLanguageList(CEGUI::Window* container) {
  auto* list = static_cast<CEGUI::Combobox*>(createCombobox());
  placeRelative(list, 0.7f, 0.1f, 0.2f, 0.15f);
  CEGUI::ListboxTextItem* english = languageItem("English", kEnglishItem);
  CEGUI::ListboxTextItem* russian = languageItem("Русский", kRussianItem);
  list->addItem(english);
  list->addItem(russian);

  const std::int32_t language = m_Game ? m_Game->getLanguageChosen() : getLanguage();
  setLanguage(language);
  // Any language code other than Russian shows as English.
  CEGUI::ListboxTextItem* chosen = language == kLanguageRussianText ? russian : english;
  list->setItemSelectState(chosen, true);
  list->setText(chosen->getText());

  // Subscribed after the first selection, so setting up the list cannot reach onLanguageChosen and
  // write the choice back to the game.
  list->subscribeEvent(CEGUI::Combobox::EventListSelectionAccepted,
                       CEGUI::Event::Subscriber(&StartMenu::onLanguageChosen, this));
  container->addChild(list);
  m_LanguageList = list;
}

bool StartMenu::onLanguageChosen(const CEGUI::EventArgs&) {
  const CEGUI::ListboxItem* item = m_LanguageList ? m_LanguageList->getSelectedItem() : nullptr;
  // With nothing selected the language stays as it is.
  if (!item) return true;
  const std::int32_t language = item->getID() == kEnglishItem ? kLanguageEnglishText : kLanguageRussianText;
  // This also rewrites the recorded windows, so the open menu changes at once; only then is the
  // choice passed on to MenuGame.
  setLanguage(language);
  if (m_Game) m_Game->setLanguageChosen(language);
  GRELK_DEBUG((language == kLanguageEnglishText ? "Changed language to English" : "Changed language to Russian"));
  return true;
}

bool StartMenu::openWindow(const char* logLine, std::int32_t window) {
  if (logLine) GRELK_DEBUG(logLine);
  sendToGame(GuiMessage(GuiData::kShow, window));
  return true;
}

void StartMenu::onContinue() {
  GRELK_DEBUG("CONTINUE clicked");
  sendToGame(framework::messages::ResumePlayMessage());
  sendToGame(GuiMessage(GuiData::kShow, kInventoryWindow));
}

void StartMenu::onContinueKey() {
  // The key does what the button does, and nothing while it is greyed: no
  // game to go back to.
  bool enabled = false;
  // The lambda writes to a local by reference, so this needs the call that waits; a merely posted
  // task could outlive the variable. If the widgets are gone, the flag stays false and the key is
  // ignored.
  runOnGuiAndWait([&] { enabled = getRootWindow() && m_ContinueButton && !m_ContinueButton->isDisabled(); });
  if (enabled) onContinue();
}

void StartMenu::onExit() {
  GRELK_DEBUG("EXIT clicked");
  // The statistics are handed over before the exit request goes out, so they do not depend on what
  // the shutdown has already stopped.
  if (m_Game) m_Game->sendStatisticsIfAllowed();
  sendToGame(framework::messages::ExitRequestedMessage());
}

void StartMenu::onSendFeedback() {
  const std::weak_ptr<framework::Entity> self = weak_from_this();
  // The reply runs on the GUI worker, where the root widget is released
  // too: a reply after the release finds no root and leaves the button.
  MenuGame::FeedbackReply reply(
      [self](std::string text) {
        const auto menu = std::static_pointer_cast<StartMenu>(self.lock());
        if (!menu || !menu->getRootWindow() || !menu->m_SendFeedbackButton) return;
        // No answer at all: the post never reached a server.
        if (text.empty()) menu->m_SendFeedbackButton->setText(getText(TEXT_FEEDBACK_NOT_SENT));
        else menu->m_SendFeedbackButton->setText(reinterpret_cast<const CEGUI::utf8*>(text.c_str()));
      },
      getWorker());
  // Having no MenuGame gets the same answer as having no address, and the player's text stays in
  // the box.
  if (!m_Game || !m_Game->hasUploadAddress()) {
    // Said at once, and nothing posted: there is nowhere to post to.
    m_SendFeedbackButton->setText(getText(TEXT_FEEDBACK_NO_ADDRESS));
    return;
  }
  m_Game->sendFeedback(utf8Text(m_FeedbackBox), reply);
}

bool StartMenu::isTypingFeedback() {
  bool typing = false;
  // A menu that is not built, or already released, counts as not typing.
  runOnGuiAndWait([&] { typing = getRootWindow() && m_FeedbackBox && m_FeedbackBox->isActive(); });
  return typing;
}

void StartMenu::onContinueButtonSetState(const ContinueButtonSetStateMessage& message) {
  const bool enabled = message.isEnabled();
  // The flag was copied out of the message, so the task does not refer to the message when it
  // runs. The widgets are checked inside the task, since they may be released between the call and
  // its turn on the worker.
  invokeOnGuiWorker([this, enabled] {
    if (getRootWindow() && m_ContinueButton) m_ContinueButton->setEnabled(enabled);
  });
}

}  // namespace grelk::gui
