#pragma once
// The start menu (window type 0), built in code: Continue (disabled until
// the World reports a game to continue, message 225), New game,
// Multiplayer, Load, Options, Log messages, Exit, a feedback box with its
// Send button, the interface language and the program's version. It opens
// at start-up and whenever the player leaves a game for the menu; the keys
// C and X act as Continue and Exit while it is shown, except while the
// feedback box has the keyboard (there they are letters of the text).
//
// Every button only sends messages (the World and the GUI act on them);
// the language list and the uploads go through MenuGame.
#include <memory>

#include "game/gui/GuiWindow.h"

namespace CEGUI {
class Combobox;
class EventArgs;
}  // namespace CEGUI

namespace grelk::gui {

class ContinueButtonSetStateMessage;
class MenuGame;

class StartMenu : public GuiWindow {
 public:
  // Without a game the language is the current one, nothing is uploaded
  // and feedback gets the empty reply.
  explicit StartMenu(std::shared_ptr<MenuGame> game);
  ~StartMenu() override;

  void init() override;

  // The actions (GUI worker, or the key's thread for C and X).
  void onContinue();
  // Key C: continues only while the button is enabled.
  void onContinueKey();
  void onExit();
  void onSendFeedback();
  // Any thread: the button's change runs on the GUI worker.
  void onContinueButtonSetState(const ContinueButtonSetStateMessage& message);
  // Any thread: whether the feedback box has the keyboard now.
  bool isTypingFeedback();

  // GUI worker, after build.
  CEGUI::Window* getContinueButton() const { return m_ContinueButton; }
  CEGUI::Window* getNewGameButton() const { return m_NewGameButton; }
  CEGUI::Window* getMultiplayerButton() const { return m_MultiplayerButton; }
  CEGUI::Window* getLoadButton() const { return m_LoadButton; }
  CEGUI::Window* getOptionsButton() const { return m_OptionsButton; }
  CEGUI::Window* getLogMessagesButton() const { return m_LogMessagesButton; }
  CEGUI::Window* getExitButton() const { return m_ExitButton; }
  CEGUI::Window* getSendFeedbackButton() const { return m_SendFeedbackButton; }
  CEGUI::Window* getFeedbackBox() const { return m_FeedbackBox; }
  CEGUI::Combobox* getLanguageList() const { return m_LanguageList; }
  CEGUI::Window* getVersionLabel() const { return m_VersionLabel; }

 protected:
  void build() override;

 private:
  void buildLanguageList(CEGUI::Window* container);
  bool onLanguageChosen(const CEGUI::EventArgs& args);
  // Sends GuiMessage(open, window) after the log line.
  bool openWindow(const char* logLine, std::int32_t window);

  std::shared_ptr<MenuGame> m_Game;
  CEGUI::Window* m_ContinueButton = nullptr;
  CEGUI::Window* m_NewGameButton = nullptr;
  CEGUI::Window* m_MultiplayerButton = nullptr;
  CEGUI::Window* m_LoadButton = nullptr;
  CEGUI::Window* m_OptionsButton = nullptr;
  CEGUI::Window* m_LogMessagesButton = nullptr;
  CEGUI::Window* m_ExitButton = nullptr;
  CEGUI::Window* m_SendFeedbackButton = nullptr;
  CEGUI::Window* m_FeedbackBox = nullptr;
  CEGUI::Combobox* m_LanguageList = nullptr;
  CEGUI::Window* m_VersionLabel = nullptr;
};

}  // namespace grelk::gui
